#pragma once
// A picture of the mesh at one pixel per cell, with the user rectangle it covers. The canvas
// shows a mesh of a million cells this way: a box per cell would cost a surface call for each
// cell, and the outline each box gets, in the colour of the grid, would cover a cell smaller
// than a few pixels entirely.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Types.h"

namespace vost {

struct Rgb;

// A colour as 0xffRRGGBB, the layout of a pixel of a 32-bit RGB picture.
using PackedRgb = std::uint32_t;

PackedRgb Pack(const Rgb& color);

struct CellRaster {
    int columns = 0, rows = 0;
    // Row by row from the top edge, each row from the left edge.
    std::vector<PackedRgb> pixels;
    // The user coordinates of the raster's edges; the pixels divide them evenly.
    Single left = 0, top = 0, right = 0, bottom = 0;

    PackedRgb& at(int row, int column) {
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)];
    }
    PackedRgb at(int row, int column) const {
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column)];
    }
};

}  // namespace vost
