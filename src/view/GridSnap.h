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

// round((snapped - edge) / size + 1), halves to even; nullopt when it does not fit an Integer.
// The 1 is added before rounding: after the element size changed under an existing domain
// the quotient can be exactly k + 0.5, and round(q) + 1 would then pick the other neighbour.
inline std::optional<Integer> GridIndexFrom(Single snapped, Single edge, Single size) {
    const Single index = (snapped - edge) / size + 1.0F;
    return ToInteger(index);
}

}  // namespace vost
