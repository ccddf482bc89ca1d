/*
 * Paints the model in layers, each over the last: background, domain rectangle, cells, loads and
 * supports, then axes and grid. DrawCanvas runs them in that order and turns what the helpers
 * throw into a Message, leaving the layers finished so far on the canvas. DrawsAtCellResolution
 * chooses between outlined boxes with grid lines and a picture of one pixel per cell without them;
 * DrawCanvas and drawGrid both ask it, so cells and grid switch together. Coordinates are passed
 * in model units, and the surface's scale maps them to pixels.
 */
#include "view/ModelDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "model/FailureText.h"
#include "model/GridIndex.h"
#include "model/NumberText.h"
#include "view/CellResolution.h"
#include "view/ContourMaps.h"
#include "view/DrawingParts.h"

namespace vost {

namespace drawing {

Message FailureMessage(const std::exception& failure) {
    // A DrawFailure brings its own code; other exceptions, such as an IndexError from an array,
    // are worded by FailurePhrase.
    const auto* own = dynamic_cast<const DrawFailure*>(&failure);
    return Message{MessageCode::TitleDrawing,
                   {own != nullptr ? Phrase{own->code(), {}} : FailurePhrase(failure),
                    Phrase{MessageCode::ReviewModel, {}}}};
}

Single Coordinate(double value) {
    // The range is tested before the cast because converting a double beyond Single's range is
    // undefined: 1e39 is finite here but above the Single maximum of about 3.4e38.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<Single>::max()) {
        throw DrawFailure(MessageCode::DrawNonFiniteCoordinate);
    }
    return static_cast<Single>(value);
}

CellCorners CornersOfCell(const ModelState& m, int row, int col) {
    // Goes from cell to element, to node numbers, to coordinates. Each lookup is checked, so a
    // stale node number throws instead of reading outside the arrays.
    const int e = ElementOfCell(m.colCount, row, col);
    const int n1 = At(m.elementNode, e, 1);
    const int n3 = At(m.elementNode, e, 3);
    return {Coordinate(At(m.nodeXY, n1, 1)), Coordinate(At(m.nodeXY, n1, 2)),
            Coordinate(At(m.nodeXY, n3, 1)), Coordinate(At(m.nodeXY, n3, 2))};
}

void DrawCellBox(const ModelState& m, DrawingSurface& canvas, int row, int col, Rgb fill) {
    static const Rgb outline = PaletteColor(3);
    const CellCorners box = CornersOfCell(m, row, col);
    // Filled first, since the fill would otherwise cover the outline.
    canvas.FilledBox(box.x1, box.y1, box.x2, box.y2, fill);
    canvas.Box(box.x1, box.y1, box.x2, box.y2, outline);
}

namespace {

Single Sign(double value) {
    // NaN fails both comparisons below and would pass for an unloaded direction, so it is refused.
    // An infinite load still has a sign and gives 1 or -1.
    if (std::isnan(value)) {
        throw DrawFailure(MessageCode::DrawNonFiniteLoad);
    }
    return value > 0 ? 1.0F : (value < 0 ? -1.0F : 0.0F);
}

// Both arrows of a loaded node, each stroke drawn twice from the node for its two head lines.
void DrawLoadArrows(DrawingSurface& canvas, Single x, Single y, Single lx, Single ly) {
    // LineBy draws in the foreground colour while Line takes one, so reading it back keeps stems
    // and heads alike.
    const Rgb color = canvas.ForeColor();
    canvas.Line(x, y, x + lx, y, color);
    // Starts at the tip, where Line left the current position. With lx = 30 it runs 10 back and 6
    // up; the stem is then repeated to return to the tip for the other half. A zero lx shrinks
    // these strokes to the node itself.
    canvas.LineBy(-lx / 3, lx / 5);
    canvas.Line(x, y, x + lx, y, color);
    canvas.LineBy(-lx / 3, -lx / 5);
    canvas.Line(x, y, x, y + ly, color);
    canvas.LineBy(ly / 5, -ly / 3);
    canvas.Line(x, y, x, y + ly, color);
    canvas.LineBy(-ly / 5, -ly / 3);
}

}  // namespace

void DrawLoadsAndSupports(const ModelState& m, DrawingSurface& canvas) {
    canvas.SetForeColor(PaletteColor(13));
    canvas.SetLineWidth(2);
    // The length follows the view width, so arrows keep their size on screen when the view is
    // zoomed.
    const Single arrowLength = m.areaWidth / 30;
    // An unloaded node has no arrow, unless a non-finite length makes 0 * length not 0.
    const bool finiteLength = std::isfinite(arrowLength);
    for (int n = 1; n <= m.nodeCount; ++n) {
        const Double* load = RowFrom(m.nodeLoad, n, 1, 2);
        if (load[0] == 0 && load[1] == 0 && finiteLength) {
            continue;
        }
        // The arrow shows direction, not magnitude: with an areaWidth of 300, loads of 5 and 500
        // both give 10, and -5 gives -10.
        const Single lx = Sign(load[0]) * arrowLength;
        const Single ly = Sign(load[1]) * arrowLength;
        if (lx != 0 || ly != 0) {
            DrawLoadArrows(canvas, Coordinate(m.nodeXY(n, 1)), Coordinate(m.nodeXY(n, 2)), lx, ly);
        }
    }
    // A second loop, because the symbols change the pen to width 1 and palette 1; mixed into the
    // first loop they would alter the arrows that follow.
    for (int n = 1; n <= m.nodeCount; ++n) {
        const Integer* fix = RowFrom(m.nodeFix, n, 1, 2);
        const bool fixX = fix[0] == 1;
        const bool fixY = fix[1] == 1;
        if (!fixX && !fixY) {
            continue;
        }
        const Single x = Coordinate(m.nodeXY(n, 1));
        const Single y = Coordinate(m.nodeXY(n, 2));
        if (fixX) {
            drawSymbolFx(m, canvas, x, y);
        }
        if (fixY) {
            drawSymbolFy(m, canvas, x, y);
        }
    }
}

}  // namespace drawing

namespace {

using drawing::Coordinate;
using drawing::DrawFailure;

// Without a positive, finite view there is nothing to map onto the canvas.
void CheckView(const ModelState& m) {
    // Tests the rounded size, which drawGrid uses for its line ends: a width of 0.4 is positive
    // but rounds to 0 and is refused.
    const double w = RoundHalfEven(m.areaWidth);
    const double h = RoundHalfEven(m.areaHeight);
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) {
        throw DrawFailure(MessageCode::DrawViewNotPositive);
    }
    if (!std::isfinite(m.originX) || !std::isfinite(m.originY)) {
        throw DrawFailure(MessageCode::DrawOriginNotFinite);
    }
}

long long ClampedIndex(double value) {
    constexpr double kLimit = 1e15;
    // Clamped before the cast, as a double outside the range of long long has no defined
    // conversion. The limit also leaves room for the additions and differences in DrawGridLines.
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

// Grid lines at sign * i * elementSize for i = 1..n, in that order, as far as they lie in the
// visible span lo..hi (widened by one pixel). When there are more of them than pixels, one
// line per pixel is drawn, the first of the pixel: the raster is the same, and a tiny element
// size costs no more than a coarse one.
template <class DrawLine>
void DrawGridLines(int sign, double n, Single elementSize, double lo, double hi, int pixels,
                   DrawLine drawLine) {
    if (pixels <= 0) {
        // Also keeps the division below from dividing by zero.
        pixels = 2048;
    }
    const double pixel = (hi - lo) / pixels;
    const double es = elementSize;
    double first = 0;
    double last = 0;
    if (sign > 0) {
        first = std::ceil((lo - pixel) / es);
        last = std::floor((hi + pixel) / es);
    } else {
        // Line i lies at -i * es, so the ends of the span swap roles. For lo = -10, hi = 20, es =
        // 5 and 30 pixels, first is -4 and last is 2; from then becomes 1, and the lines at -5 and
        // -10 are drawn.
        first = std::ceil(-(hi + pixel) / es);
        last = std::floor(-(lo - pixel) / es);
    }
    // Index 0 is left out because drawGrid has already drawn the axis there.
    const long long from = std::max(1LL, ClampedIndex(first));
    const long long to = std::min(ClampedIndex(n), ClampedIndex(last));
    if (to < from) {
        return;
    }
    const auto position = [&](long long i) {
        return static_cast<Single>(sign) * static_cast<Single>(i) * elementSize;
    };
    if (to - from + 1 <= pixels + 1) {
        for (long long i = from; i <= to; ++i) {
            drawLine(position(i));
        }
        return;
    }
    // The column is taken from the position as drawn (Single), so a rounding at a column edge
    // can repeat a column but never skip one.
    long long i = from;
    // The cap bounds the work even if rounding makes columns repeat.
    for (int drawn = 0; i <= to && drawn <= 2 * pixels + 4; ++drawn) {
        const Single at = position(i);
        drawLine(at);
        const double column = std::floor((at - lo) / pixel);
        long long next = 0;
        if (sign > 0) {
            // First index at or past the next column. With lo = 0, pixel = 1 and es = 0.25, the
            // line at 0.25 is in column 0 and next is 4, at 1.0, so indices 2 and 3 are skipped.
            next = ClampedIndex(std::ceil((lo + (column + 1) * pixel) / es));
        } else {
            // Going down, the floor is the last index still in this column and the 1 steps out of
            // it. With lo = -10, pixel = 1 and es = 0.25, the line at -0.25 gives 5, at -1.25.
            next = ClampedIndex(std::floor(-(lo + column * pixel) / es)) + 1;
        }
        // Moves on by at least one line, even when rounding puts next at or before i.
        i = std::max(i + 1, next);
    }
}

struct StatePass {
    Integer state;
    Rgb fill;
};

// Shared by the box and the picture drawing, so a colour changed here changes in both. Removed
// cells take the canvas background and look like the area outside the domain.
std::array<StatePass, 3> StatePasses() {
    return {{{cell::kDesign, PaletteColor(10)},
             {cell::kNonDesign, PaletteColor(11)},
             {cell::kRemoved, kCanvasBackColor}}};
}

// The cells of each state in turn, each a box with its outline.
void DrawCellStateBoxes(const ModelState& m, DrawingSurface& canvas) {
    for (const StatePass& pass : StatePasses()) {
        for (int r = 1; r <= m.rowCount; ++r) {
            for (int c = 1; c <= m.colCount; ++c) {
                if (drawing::At(m.cellState, r, c) == pass.state) {
                    drawing::DrawCellBox(m, canvas, r, c, pass.fill);
                }
            }
        }
    }
}

// The same colours one pixel per cell; a cell of another state shows what lies under it, the
// domain's white.
void DrawCellStatePicture(const ModelState& m, DrawingSurface& canvas) {
    // The base colour repeats what DrawCanvas has just painted underneath.
    drawing::MeshRaster picture(m, m.domainDefined != 0 ? PaletteColor(15) : kCanvasBackColor);
    const auto passes = StatePasses();
    std::array<PackedRgb, 3> fills{};
    for (std::size_t k = 0; k < passes.size(); ++k) {
        fills[k] = Pack(passes[k].fill);
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        // The pointer stands at column 1, hence states[c - 1] below.
        const Integer* states = drawing::RowFrom(m.cellState, r, 1, m.colCount);
        for (int c = 1; c <= m.colCount; ++c) {
            for (std::size_t k = 0; k < passes.size(); ++k) {
                if (states[c - 1] == passes[k].state) {
                    picture.Set(r, c, fills[k]);
                    break;
                }
            }
        }
    }
    canvas.CellPicture(picture.raster());
}

}  // namespace

// A triangle with its tip on the node and its base at x - s, then a separate bar at x - 4s/3. For
// an areaWidth of 300, s is 3, so the base lies 3 and the bar 4 to the left. The pen stays changed
// afterwards.
void drawSymbolFx(const ModelState& m, DrawingSurface& canvas, Single x, Single y) {
    const Single s = m.areaWidth / 100;
    canvas.SetLineWidth(1);
    canvas.SetForeColor(PaletteColor(1));
    canvas.MoveTo(x, y);
    canvas.LineBy(-s, s / 2);
    canvas.LineBy(0, -s);
    canvas.LineBy(s, s / 2);
    canvas.MoveTo(x - 4 * s / 3, y - s / 2);
    canvas.LineBy(0, s);
}

// The same symbol turned a quarter: the base lies at y - s and the bar at y - 4s/3, below the node
// when y grows upwards.
void drawSymbolFy(const ModelState& m, DrawingSurface& canvas, Single x, Single y) {
    const Single s = m.areaWidth / 100;
    canvas.SetLineWidth(1);
    canvas.SetForeColor(PaletteColor(1));
    canvas.MoveTo(x, y);
    canvas.LineBy(-s / 2, -s);
    canvas.LineBy(s, 0);
    canvas.LineBy(-s / 2, s);
    canvas.MoveTo(x - s / 2, y - 4 * s / 3);
    canvas.LineBy(s, 0);
}

void drawGrid(const ModelState& m, DrawingSurface& canvas) {
    CheckView(m);
    if (!std::isfinite(m.elementSize) || !(m.elementSize > 0)) {
        throw DrawFailure(MessageCode::DrawElementSizeNotPositive);
    }
    const Single w = static_cast<Single>(RoundHalfEven(m.areaWidth));
    const Single h = static_cast<Single>(RoundHalfEven(m.areaHeight));
    const Single es = m.elementSize;
    const Rgb axis = PaletteColor(4);
    const Rgb grid = PaletteColor(3);
    canvas.SetLineWidth(1);
    canvas.Line(0, m.originY - h, 0, m.originY, axis);
    canvas.Line(m.originX - w, 0, w, 0, axis);
    // Tested after the axes, which therefore appear at either resolution.
    if (drawing::DrawsAtCellResolution(m, canvas)) {
        return;
    }

    // Visible spans of the canvas, from its user scale.
    const double left = m.originX - m.areaWidth;
    const double right = m.originX;
    const double bottom = m.originY - m.areaHeight;
    const double top = m.originY;
    const int wide = canvas.PixelWidth();
    const int high = canvas.PixelHeight();
    const auto vertical = [&](Single x) { canvas.Line(x, m.originY - h, x, m.originY, grid); };
    const auto horizontal = [&](Single y) { canvas.Line(m.originX - w, y, w, y, grid); };
    // The count is how many lines fit between the axis and the canvas edge. With w = 100, originX
    // = 80 and es = 10 there are 2 to the left and 8 to the right; an axis beyond the edge gives a
    // negative count and no lines.
    DrawGridLines(-1, RoundHalfEven((w - m.originX) / es), es, left, right, wide, vertical);
    DrawGridLines(+1, RoundHalfEven(m.originX / es), es, left, right, wide, vertical);
    DrawGridLines(-1, RoundHalfEven((h - m.originY) / es), es, bottom, top, high, horizontal);
    DrawGridLines(+1, RoundHalfEven(m.originY / es), es, bottom, top, high, horizontal);
}

std::optional<Message> DrawCanvas(const ModelState& m, DrawingSurface& canvas) {
    try {
        // Cleared before the view is checked, so a refused view leaves an empty canvas instead of
        // the previous drawing.
        canvas.SetBackColor(kCanvasBackColor);
        canvas.Clear();
        CheckView(m);
        if (m.domainDefined != 0) {
            // Goes under the cells, so that a cell in none of the three states shows this white.
            canvas.FilledBox(Coordinate(m.domainXMin), Coordinate(m.domainYMin),
                             Coordinate(m.domainXMax), Coordinate(m.domainYMax), PaletteColor(15));
        }
        if (drawing::DrawsAtCellResolution(m, canvas)) {
            DrawCellStatePicture(m, canvas);
        } else {
            DrawCellStateBoxes(m, canvas);
        }
        drawing::DrawLoadsAndSupports(m, canvas);
        drawGrid(m, canvas);
        return std::nullopt;
    } catch (const std::exception& failure) {
        return drawing::FailureMessage(failure);
    }
}

// Adds to the picture without clearing it, so the next DrawCanvas wipes the marker.
void DrawMarker(DrawingSurface& canvas, const Marker& marker) {
    switch (marker.kind) {
        case Marker::Kind::DomainCorner: {
            const Rgb red = PaletteColor(12);
            const Single r = marker.radius;
            canvas.Circle(marker.x1, marker.y1, r, red);
            // The cross reaches two radii from the centre, so its arms stick out of the circle by
            // one radius.
            canvas.Line(marker.x1 - 2 * r, marker.y1, marker.x1 + 2 * r, marker.y1, red);
            canvas.Line(marker.x1, marker.y1 - 2 * r, marker.x1, marker.y1 + 2 * r, red);
            break;
        }
        case Marker::Kind::CellHighlight:
            canvas.FilledBox(marker.x1, marker.y1, marker.x2, marker.y2, PaletteColor(4));
            canvas.Box(marker.x1, marker.y1, marker.x2, marker.y2, PaletteColor(3));
            break;
        case Marker::Kind::None:
            break;
    }
}

std::optional<Message> picCanvasClear(ModelState& m, DrawingSurface& canvas,
                                      DrawingSurface& colorBar) {
    // Must come before DrawCanvas, which then draws the emptied model.
    m.ClearModelData();
    auto failure = DrawCanvas(m, canvas);
    // The failure is held until the end, so the colour bar is redrawn even when the canvas could
    // not be.
    DrawColorBar(colorBar, "stress(MPa)");
    return failure;
}

}  // namespace vost
