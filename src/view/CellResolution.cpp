/*
 * Decides when cells are too small on the screen to be drawn as boxes, and prepares the raster
 * that then replaces them.
 */
#include "view/CellResolution.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "view/DrawingParts.h"

namespace vost::drawing {

bool DrawsAtCellResolution(const ModelState& m, const DrawingSurface& canvas) {
    if (m.nodeCount <= kIntegerMax || m.rowCount <= 0 || m.colCount <= 0) {
        return false;
    }
    const double es = m.elementSize;
    const double wide = canvas.PixelWidth();
    const double high = canvas.PixelHeight();
    // Device pixels per cell: elements of 1 mm in an area 1000 mm wide on 800 pixels are 0.8
    // pixels wide, below the limit of 3. An area of zero gives infinity or NaN here, which the
    // tests below turn away.
    const double cellWide = es * wide / m.areaWidth;
    const double cellHigh = es * high / m.areaHeight;
    // Written as !(x > 0) so that NaN is refused too.
    if (!(wide > 0) || !(high > 0) || !std::isfinite(cellWide) || !std::isfinite(cellHigh) ||
        !(cellWide > 0) || !(cellHigh > 0)) {
        return false;
    }
    return std::min(cellWide, cellHigh) < kGridLineMinCellPixels;
}

MeshRaster::MeshRaster(const ModelState& m, Rgb background) {
    const CellCorners first = CornersOfCell(m, 1, 1);
    const CellCorners last = CornersOfCell(m, m.rowCount, m.colCount);
    // With a single row or column the corners are equal and either direction maps it to raster
    // index 0.
    rowsUp_ = first.y1 <= last.y1;
    colsRight_ = first.x1 <= last.x1;
    raster_.columns = m.colCount;
    raster_.rows = m.rowCount;
    raster_.left = std::min({first.x1, first.x2, last.x1, last.x2});
    raster_.right = std::max({first.x1, first.x2, last.x1, last.x2});
    raster_.bottom = std::min({first.y1, first.y2, last.y1, last.y2});
    raster_.top = std::max({first.y1, first.y2, last.y1, last.y2});
    raster_.pixels.assign(
        static_cast<std::size_t>(m.rowCount) * static_cast<std::size_t>(m.colCount),
        Pack(background));
}

}  // namespace vost::drawing
