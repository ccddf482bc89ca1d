/*
 * Keeps the shown model rectangle and its origin consistent, and converts points between canvas
 * and model. originX and originY are the model coordinates of the right and top edge, so the view
 * reaches from there by areaWidth to the left and areaHeight down. RefreshView derives the origin
 * from the stored ratios, MoveOrigin the ratios from a new origin.
 */
#include "view/ViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "model/NumberText.h"

namespace vost {

namespace {

int RoundedUnits(double value) {
    return static_cast<int>(std::max(0.0, RoundHalfEven(value)));
}

// The ratios follow the origin as the drawn grid measures it, on the whole millimetres of the
// view; a view that cannot be drawn keeps them.
void KeepOriginRatios(ModelState& m) {
    const double w = RoundHalfEven(m.areaWidth);
    const double h = RoundHalfEven(m.areaHeight);
    // Tested after rounding: a width of 0.4 is positive but rounds to 0 and would be a zero
    // divisor below.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 ||
        !std::isfinite(m.elementSize) || !(m.elementSize > 0)) {
        return;
    }
    m.originRatioX = m.originX / static_cast<Single>(w);
    m.originRatioY = m.originY / static_cast<Single>(h);
}

}  // namespace

// A client of 8085 by 5880 gives canvasHeight 5580, colorBarWidth 1461, canvasWidth 6624,
// labelHeight 300 and readoutLeft 4085.
WindowLayout ComputeLayout(int clientWidth, int clientHeight) {
    WindowLayout layout;
    layout.canvasHeight = RoundedUnits(clientHeight - 300.0);
    layout.labelTop = static_cast<int>(RoundHalfEven(clientHeight - 230.0));
    layout.colorBarWidth = RoundedUnits(layout.canvasHeight / 21.0 * 5.5);
    layout.canvasWidth = RoundedUnits(static_cast<double>(clientWidth) - layout.colorBarWidth);
    layout.labelHeight = std::max(0, clientHeight - layout.canvasHeight);
    layout.readoutWidth = std::clamp(clientWidth, 0, 4000);
    layout.readoutLeft = std::clamp(clientWidth - layout.readoutWidth, 0, 5300);
    layout.statusWidth = layout.readoutLeft;
    return layout;
}

void ApplyViewScale(const ModelState& m, DrawingSurface& canvas) {
    canvas.SetScale(m.originX - m.areaWidth, m.originY, m.originX, m.originY - m.areaHeight);
}

void RefreshView(ModelState& m, DrawingSurface& canvas, double canvasWidth, double canvasHeight) {
    if (canvasWidth > 0 && canvasHeight > 0) {
        const double height = m.areaWidth * canvasHeight / canvasWidth;
        if (std::isfinite(height)) {
            m.areaHeight = static_cast<Single>(height);
        }
    }
    // The height must be settled first, because originY is a share of it.
    m.originX = m.originRatioX * m.areaWidth;
    m.originY = m.originRatioY * m.areaHeight;
    KeepOriginRatios(m);
    ApplyViewScale(m, canvas);
}

// With originX = 150, areaWidth = 200 and wd = 400, u = 100 gives x = 0. Neither wd nor hd may be
// 0.
ModelPoint CanvasToModel(const ModelState& m, double u, double v, double wd, double hd) {
    return ModelPoint{static_cast<Single>(m.originX - m.areaWidth + u * m.areaWidth / wd),
                      static_cast<Single>(m.originY - v * m.areaHeight / hd)};
}

CanvasPoint ModelToCanvas(const ModelState& m, Single x, Single y, double wd, double hd) {
    return CanvasPoint{(static_cast<double>(x) - m.originX + m.areaWidth) * wd / m.areaWidth,
                       (static_cast<double>(m.originY) - y) * hd / m.areaHeight};
}

// The click is in coordinates of the old origin: with originX = 150, a click at x = 30 leaves 120.
// Applying the new scale is left to the caller through viewChanged.
ClickResult MoveOrigin(ModelState& m, Single x, Single y) {
    m.originX = m.originX - x;
    m.originY = m.originY - y;
    KeepOriginRatios(m);
    ClickResult result;
    result.viewChanged = true;
    result.redraw = true;
    return result;
}

std::string PointerReadout(Single x, Single y) {
    return "x = " + FormatWhole(x) + "mm" + "  y = " + FormatWhole(y) + "mm";
}

}  // namespace vost
