#pragma once
// The model drawing on the canvas: domain, cells by state, load arrows, support symbols,
// grid and axes; the markers of the editing tools; Clear Model.
#include <optional>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "view/DrawingSurface.h"

namespace vost {

inline constexpr const char* kDrawingTitle = "描画中";
inline const Rgb kCanvasBackColor{255, 255, 128};

// Redraws the whole model; the model stays as it is. A failure on the way (a zero element size or
// width, a non-finite value, an index outside an array of a damaged model) stops the redraw
// and returns the message titled "描画中"; what was drawn stays.
std::optional<Message> DrawCanvas(const ModelState& model, DrawingSurface& canvas);

void drawSymbolFx(const ModelState& model, DrawingSurface& canvas, Single x, Single y);
void drawSymbolFy(const ModelState& model, DrawingSurface& canvas, Single x, Single y);
// Axes and grid lines over the visible canvas.
void drawGrid(const ModelState& model, DrawingSurface& canvas);

// The domain-corner marker or the cell highlight that an editing click asks for.
void DrawMarker(DrawingSurface& canvas, const Marker& marker);

// Clear Model's drawing part: empties the model (ModelState::ClearModelData), redraws the
// canvas and the colour bar with the caption "stress(MPa)".
std::optional<Message> picCanvasClear(ModelState& model, DrawingSurface& canvas,
                                      DrawingSurface& colorBar);

}  // namespace vost
