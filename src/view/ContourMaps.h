#pragma once
// Cell-by-cell contour maps with a 16-colour scale from blue through green to red.
#include <array>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "view/DrawingSurface.h"

namespace vost {

void MakeColorTable(ModelState& model);

// Clears the colour bar and draws its 16 bands with the caption above them.
void DrawColorBar(const ModelState& model, DrawingSurface& colorBar, const std::string& caption);

// The 16 level values in single precision between min and max.
std::array<Single, 16> LevelValues(double max, double min);
// Colour index 1..16 of a value: the smallest c with value <= level(c - 1).
int ColorIndex(const std::array<Single, 16>& levels, double value);

// Von Mises map of the active cells with loads and supports over it.
std::optional<Message> DrawStressMap(ModelState& model, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, double max, double min,
                                     const Array2<Double>& stress);
// Potential map of every cell; the range always includes 0.
std::optional<Message> DrawNeuronMap(ModelState& model, DrawingSurface& canvas,
                                     DrawingSurface& colorBar, const Array2<Double>& potential);

}  // namespace vost
