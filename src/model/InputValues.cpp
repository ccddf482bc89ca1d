/*
 * Checks entered values and stores them in the model. Each setter checks its whole group before
 * the first assignment, so a refusal leaves the model as it was and names the first bad value by
 * position. Lengths must pass PositiveLength, while material and load values need only be finite.
 */
#include "model/InputValues.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace vost {

namespace {

// The index of the first value that is not finite.
std::optional<InputRefusal> FirstNotFinite(std::initializer_list<double> values, MessageCode text) {
    int index = 0;
    // The index counts in list order, so callers must list the values in the order of their own
    // parameters.
    for (const double value : values) {
        if (!std::isfinite(value)) {
            return InputRefusal{index, Warning(text)};
        }
        ++index;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Single> PositiveLength(double value) {
    // The negation refuses NaN too, and the upper bound stops infinity and doubles too large for
    // the cast below.
    if (!(value > 0) || value > std::numeric_limits<Single>::max()) {
        return std::nullopt;
    }
    const auto length = static_cast<Single>(value);
    // A tiny positive double, such as 1e-60, becomes zero in the cast.
    if (!(length > 0)) {  // below the smallest Single
        return std::nullopt;
    }
    return length;
}

std::optional<InputRefusal> SetViewLengths(ModelState& model, double width, double elementSize) {
    const std::optional<Single> w = PositiveLength(width);
    if (!w) {
        return InputRefusal{0, Warning(kBadWidth)};
    }
    const std::optional<Single> size = PositiveLength(elementSize);
    if (!size) {
        return InputRefusal{1, Warning(kBadElementSize)};
    }
    model.areaWidth = *w;
    model.elementSize = *size;
    return std::nullopt;
}

std::optional<InputRefusal> SetMaterial(ModelState& model, double youngModulus, double thickness,
                                        double poissonRatio) {
    if (auto refusal =
            FirstNotFinite({youngModulus, thickness, poissonRatio}, kMaterialNotFinite)) {
        return refusal;
    }
    model.youngModulus = youngModulus;
    model.thickness = thickness;
    model.poissonRatio = poissonRatio;
    return std::nullopt;
}

std::optional<InputRefusal> SetLoadValues(ModelState& model, double loadX, double loadY) {
    if (auto refusal = FirstNotFinite({loadX, loadY}, kLoadNotFinite)) {
        return refusal;
    }
    model.loadX = loadX;
    model.loadY = loadY;
    return std::nullopt;
}

}  // namespace vost
