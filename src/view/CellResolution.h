#pragma once
// When the canvas shows the mesh at one pixel per cell, and the raster of that picture
// (internal to the view layer). Meshes within 16-bit node numbers (32 767 nodes) are always
// drawn cell by cell, each cell a box with its outline, under the grid lines: their pictures
// stay what they have always been. A larger mesh whose cells are narrower than
// kGridLineMinCellPixels is drawn as a CellRaster without cell outlines and grid lines: at
// that size the outlines and the lines, in the grid's colour, would cover the cells.
#include "model/ModelState.h"
#include "view/CellRaster.h"
#include "view/DrawingSurface.h"

namespace vost::drawing {

inline constexpr double kGridLineMinCellPixels = 3;

// Whether the mesh is past 16-bit node numbers and a cell of the current view is under
// kGridLineMinCellPixels device pixels wide or high. False for a surface without a pixel size
// and for a view or element size that cannot be drawn (the cell-by-cell drawing reports it).
bool DrawsAtCellResolution(const ModelState& model, const DrawingSurface& canvas);

// The raster of the model's cells over the rectangle from the first corner of cell (1, 1) to
// the third of the last cell, every pixel in `background` until set. Reads only the corners of
// those two cells: the mesh is a regular grid.
class MeshRaster {
  public:
    MeshRaster(const ModelState& model, Rgb background);

    void Set(int row, int col, PackedRgb color) {
        raster_.at(RasterRow(row), RasterColumn(col)) = color;
    }
    const CellRaster& raster() const { return raster_; }

  private:
    int RasterRow(int row) const { return rowsUp_ ? raster_.rows - row : row - 1; }
    int RasterColumn(int col) const { return colsRight_ ? col - 1 : raster_.columns - col; }

    CellRaster raster_;
    bool rowsUp_ = true;     // row 1 at the bottom edge
    bool colsRight_ = true;  // column 1 at the left edge
};

}  // namespace vost::drawing
