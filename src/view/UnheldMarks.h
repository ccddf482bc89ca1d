#pragma once
// The mark of a cell whose part no support holds: a black cross from corner to corner. Black
// is neither one of the 16 contour colours nor the cell outline, so a marked cell cannot be
// read as a value; the cross leaves the cell's own colour visible in its four corners.
#include "model/ModelState.h"
#include "view/CellResolution.h"
#include "view/DrawingSurface.h"

namespace vost {

inline constexpr Rgb kUnheldMarkColor{0, 0, 0};
inline constexpr int kUnheldMarkWidth = 2;

// Crosses every active cell that model.cellUnheld flags, with line width kUnheldMarkWidth.
// Draws nothing, and changes no state of the surface, when no cell is flagged or the table
// does not fit the cell counts (a stale table marks nothing).
void DrawUnheldMarks(const ModelState& model, DrawingSurface& canvas);
// The same cells in a picture of one pixel per cell: the cross covers the whole pixel.
void MarkUnheldCells(const ModelState& model, drawing::MeshRaster& picture);

}  // namespace vost
