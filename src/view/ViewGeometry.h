#pragma once
// The rectangle of the model plane that the canvas shows, the mapping between canvas and
// model millimetres, the main window's layout arithmetic, snapping, Move Origin and the
// pointer read-out. Lengths of the layout are in layout units (15 units per pixel at 96 dpi).
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "view/DrawingSurface.h"

namespace vost {

inline constexpr double kUnitsPerPixel = 15.0;
inline constexpr int kFirstClientWidth = 8085;   // layout units
inline constexpr int kFirstClientHeight = 5880;  // layout units

struct WindowLayout {
    int canvasWidth = 0, canvasHeight = 0;  // picCanvas at (0, 0)
    int colorBarWidth = 0;                  // picColorBar at (canvasWidth, 0), canvasHeight high
    int labelTop = 0;                       // the labels' nominal top, Hc - 230
    // The boxes the two labels get. A box of 180 units (12 pixels) cuts the descenders of
    // the fonts at hand and the read-out at 5300 runs past the right edge of the first window,
    // so both labels fill the strip below the canvas (top canvasHeight, labelHeight high),
    // lblMouseXY is 4000 wide at left 5300 or further left so that it ends inside the window,
    // and lblUpDate runs from 0 up to lblMouseXY.
    int labelHeight = 0;
    int statusWidth = 0;  // lblUpDate at (0, canvasHeight)
    int readoutLeft = 0, readoutWidth = 0;
};

// Canvas, colour bar and labels from the client size: h = Hc - 300, t = Hc - 230,
// b = h / 21 * 5.5, w = Wc - b, each rounded half to even in this order (b from the rounded
// h, w from the rounded b), and the label boxes above. Sizes of a window too small for them
// are 0, never negative.
WindowLayout ComputeLayout(int clientWidth, int clientHeight);

// Sets the surface's user scale to the shown rectangle.
void ApplyViewScale(const ModelState& model, DrawingSurface& canvas);

// areaHeight from the canvas aspect (outer size in layout units), origin from the ratios and
// the ratios back from the origin on the view's whole millimetres (originX / round(areaWidth),
// likewise for y; kept when the view cannot be drawn), then ApplyViewScale. The caller redraws. A
// canvas without area (a width or height <= 0) keeps the areaHeight it had, so a squeezed window
// never yields a zero or infinite view.
void RefreshView(ModelState& model, DrawingSurface& canvas, double canvasWidth,
                 double canvasHeight);

struct ModelPoint {
    Single x = 0, y = 0;
};
struct CanvasPoint {
    double u = 0, v = 0;
};
// A point (u, v) from the top-left corner of a canvas of drawable size (wd, hd), any unit.
ModelPoint CanvasToModel(const ModelState& model, double u, double v, double wd, double hd);
CanvasPoint ModelToCanvas(const ModelState& model, Single x, Single y, double wd, double hd);

// One Move Origin click: the clicked point becomes the model origin, and the ratios follow it
// as RefreshView derives them. Asks for a new view scale and a redraw.
ClickResult MoveOrigin(ModelState& model, Single x, Single y);

// "x = " X "mm  y = " Y "mm" in whole millimetres.
std::string PointerReadout(Single x, Single y);

// Snapping a click to the grid: view/GridSnap.h (SnapToNearestLine, SnapDown,
// GridIndexFrom) and view/GridPicks.h, shared by the canvas tools and the read-outs.

}  // namespace vost
