#pragma once
// Snapping a click in model millimetres to the square grid, in single precision as the
// grid is laid out, and the 1-based grid index of a snapped coordinate inside the domain.
#include <cmath>
#include <optional>

#include "model/NumberText.h"
#include "model/Types.h"

namespace vost {

// The nearest grid line: floor(v / size + 0.5) * size; a half goes to the larger coordinate.
inline Single SnapToNearestLine(Single v, Single size) {
    return static_cast<Single>(std::floor(v / size + 0.5F)) * size;
}

// The grid line at or below v: the lower edge of the grid square containing v.
inline Single SnapDown(Single v, Single size) {
    return static_cast<Single>(std::floor(v / size)) * size;
}

// (snapped - edge) / size + 1, rounded half to even; nullopt when it does not fit an Integer.
inline std::optional<Integer> GridIndexFrom(Single snapped, Single edge, Single size) {
    const Single steps = (snapped - edge) / size;
    const auto index = ToInteger(RoundHalfEven(steps));
    if (!index || *index == kIntegerMax) {
        return std::nullopt;
    }
    return static_cast<Integer>(*index + 1);
}

}  // namespace vost
