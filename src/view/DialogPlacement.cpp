#include "view/DialogPlacement.h"

#include <algorithm>

namespace vost {

namespace {

// The coordinate that keeps [start, start + size) inside [lo, hi) as far as possible.
int Clamp(int start, int size, int lo, int hi) {
    return std::max(lo, std::min(start, hi - size));
}

}  // namespace

ScreenPoint PlaceBesideWindow(ScreenRect main, int w, int h, ScreenRect screen) {
    const int alignedX = Clamp(main.left, w, screen.left, screen.right());
    const int alignedY = Clamp(main.top, h, screen.top, screen.bottom());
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
