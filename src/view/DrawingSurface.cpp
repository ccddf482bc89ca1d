/*
 * Holds the colour helpers and the fallback that paints a raster through FilledBox, for surfaces
 * without a picture drawing of their own. Pixels arrive packed as Pack lays them out and are split
 * back into an Rgb before each box.
 */
#include "view/DrawingSurface.h"

#include <stdexcept>
#include <string>

#include "view/CellRaster.h"

namespace vost {

PackedRgb Pack(const Rgb& color) {
    // The top byte is set to opaque and each channel keeps its low 8 bits: {0, 128, 128} becomes
    // 0xff008080, and a channel of 256 would wrap to 0.
    return 0xff000000U | (static_cast<PackedRgb>(color.red & 0xff) << 16) |
           (static_cast<PackedRgb>(color.green & 0xff) << 8) |
           static_cast<PackedRgb>(color.blue & 0xff);
}

void DrawingSurface::CellPicture(const CellRaster& raster) {
    if (raster.columns <= 0 || raster.rows <= 0) {
        return;
    }
    const double width = (static_cast<double>(raster.right) - raster.left) / raster.columns;
    const double height = (static_cast<double>(raster.bottom) - raster.top) / raster.rows;
    for (int v = 0; v < raster.rows; ++v) {
        const auto y1 = static_cast<Single>(raster.top + v * height);
        // The same expression gives the next row's y1, so neighbouring boxes share an edge without
        // a gap from rounding.
        const auto y2 = static_cast<Single>(raster.top + (v + 1) * height);
        for (int u = 0; u < raster.columns; ++u) {
            const PackedRgb pixel = raster.at(v, u);
            const Rgb color{static_cast<int>((pixel >> 16) & 0xff),
                            static_cast<int>((pixel >> 8) & 0xff), static_cast<int>(pixel & 0xff)};
            FilledBox(static_cast<Single>(raster.left + u * width), y1,
                      static_cast<Single>(raster.left + (u + 1) * width), y2, color);
        }
    }
}

Rgb PaletteColor(int number) {
    switch (number) {
        case 1:
            return {0, 0, 128};
        case 3:
            return {0, 128, 128};
        case 4:
            return {128, 0, 0};
        case 10:
            return {0, 255, 0};
        case 11:
            return {0, 255, 255};
        case 12:
            return {255, 0, 0};
        case 13:
            return {255, 0, 255};
        case 15:
            return {255, 255, 255};
        default:
            throw std::out_of_range("palette colour " + std::to_string(number) + " is not used");
    }
}

}  // namespace vost
