#pragma once
// Fit: the view that shows the whole design domain, centred, with a margin of a twentieth of
// the shown width or height on the tighter side, for a canvas of the given aspect.
#include <optional>

#include "model/ModelState.h"

namespace vost {

struct FittedView {
    Single areaWidth = 0;
    Single originRatioX = 0, originRatioY = 0;
};

// Nothing without a defined domain of positive size, without a canvas area, or when the view
// would not be finite.
std::optional<FittedView> FitDomain(const ModelState& model, double canvasWidth,
                                    double canvasHeight);

}  // namespace vost
