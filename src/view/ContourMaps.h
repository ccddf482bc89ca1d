#pragma once
// Cell-by-cell contour maps with a 16-colour scale from blue through green to red.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "view/DrawingSurface.h"

namespace vost {

// Colours 1..16 of the contour scale (row 0 unused), red, green, blue: blue (0, 63, 252)
// through green to red (252, 63, 0).
using ColorTable = std::array<std::array<Integer, 3>, 17>;
inline constexpr ColorTable kColorTable = [] {
    ColorTable table{};
    for (int k = 1; k <= 8; ++k) {
        table[static_cast<std::size_t>(k)] = {0, static_cast<Integer>(255 - 3 * (k - 9) * (k - 9)),
                                              static_cast<Integer>(255 - 3 * k * k)};
    }
    for (int k = 9; k <= 16; ++k) {
        table[static_cast<std::size_t>(k)] = {static_cast<Integer>(255 - 3 * (k - 17) * (k - 17)),
                                              static_cast<Integer>(255 - 3 * (k - 8) * (k - 8)), 0};
    }
    return table;
}();

// Clears the colour bar and draws its 16 bands with the caption above them.
void DrawColorBar(DrawingSurface& colorBar, const std::string& caption);

// The 16 level values in single precision: step = (max - min) / 15 in double kept as Single,
// level(k) = k * step + min kept as Single for k = 0..14, level(15) = max.
std::array<Single, 16> LevelValues(double max, double min);
// Colour index 1..16 of a value rounded to Single: the smallest c with value <= level(c - 1),
// so a value on a level takes the lower colour. A value above level(15) gets 16; a value
// that is not a number gets 0 (no colour).
int ColorIndex(const std::array<Single, 16>& levels, double value);

// Von Mises map of the active cells, the cells of loose parts crossed out (DrawUnheldMarks),
// loads and supports over it; empty and removed cells stay white. The colour bar gets the caption
// "stress(MPa)" and the 16 level labels. A failure (a non-finite value or range, a stress grid or
// model arrays that do not match the counts) stops the map and returns the message titled "描画中".
std::optional<Message> DrawStressMap(const ModelState& model, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, double max, double min,
                                     const Array2<Double>& stress);
// Potential map of every cell, whatever its state, loose cells crossed out as on the stress
// map; the range always includes 0. Caption
// "Potential"; failures as for the stress map.
std::optional<Message> DrawNeuronMap(const ModelState& model, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, const Array2<Double>& potential);

}  // namespace vost
