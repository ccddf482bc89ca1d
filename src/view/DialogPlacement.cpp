/*
 * Picks a dialog's top-left corner by trying fixed positions in order. PlaceBesideWindow takes the
 * first side of the main window with enough room; PlaceClearOf puts that answer at the head of a
 * longer list and scores each entry by the pixels it hides. Rectangles are half-open, so frames
 * that merely touch hide nothing.
 */
#include "view/DialogPlacement.h"

#include <algorithm>

namespace vost {

namespace {

// The coordinate that keeps [start, start + size) inside [lo, hi) as far as possible.
int Clamp(int start, int size, int lo, int hi) {
    // The lower bound is applied last and wins when the size exceeds the span: 500 in [0, 400)
    // gives min(start, -100), then 0, so the excess hangs over the far edge.
    return std::max(lo, std::min(start, hi - size));
}

// The area two rectangles share, 0 when they are apart.
long long Overlap(ScreenRect a, ScreenRect b) {
    const long long w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
    // Both sides are tested before multiplying, as two negative gaps would give a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

ScreenPoint PlaceClearOf(ScreenRect main, ScreenRect canvas, ScreenRect status, int w, int h,
                         ScreenRect screen) {
    const auto inScreen = [&](ScreenPoint at) {
        return ScreenPoint{Clamp(at.x, w, screen.left, screen.right()),
                           Clamp(at.y, h, screen.top, screen.bottom())};
    };
    const ScreenPoint candidates[] = {
        PlaceBesideWindow(main, w, h, screen),
        inScreen({main.left, main.top - h}),
        inScreen({canvas.right(), canvas.top}),
        inScreen({canvas.right(), status.top - h}),
        {screen.left, screen.top},
        inScreen({screen.right() - w, screen.top}),
        inScreen({screen.left, screen.bottom() - h}),
        inScreen({screen.right() - w, screen.bottom() - h}),
        inScreen({main.left, status.top - h}),
    };
    // A covered status line weighs more than any part of the map.
    const auto cost = [&](ScreenPoint at) {
        const ScreenRect dialog{at.x, at.y, w, h};
        const long long statusCovered = Overlap(dialog, status);
        // 1LL << 40 is about 1.1e12, more than a map of 1,000,000 x 1,000,000 pixels can add.
        return (statusCovered > 0 ? 1LL << 40 : 0) + statusCovered + Overlap(dialog, canvas);
    };
    ScreenPoint best = candidates[0];
    long long bestCost = cost(best);
    for (const ScreenPoint& at : candidates) {
        const long long c = cost(at);
        // Strictly less, so on a tie the earlier candidate stays.
        if (c < bestCost) {
            best = at;
            bestCost = c;
        }
        if (bestCost == 0) {
            break;
        }
    }
    return best;
}

ScreenPoint PlaceBesideWindow(ScreenRect main, int w, int h, ScreenRect screen) {
    const int alignedX = Clamp(main.left, w, screen.left, screen.right());
    const int alignedY = Clamp(main.top, h, screen.top, screen.bottom());
    // An exact fit counts: bottom 700 plus height 300 fits a screen ending at 1000.
    if (main.bottom() + h <= screen.bottom()) {
        return {alignedX, main.bottom()};
    }
    if (main.right() + w <= screen.right()) {
        return {main.right(), alignedY};
    }
    if (main.left - w >= screen.left) {
        return {main.left - w, alignedY};
    }
    return {alignedX, std::max(screen.top, screen.bottom() - h)};
}

}  // namespace vost
