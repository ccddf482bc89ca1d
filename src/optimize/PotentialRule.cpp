#include "optimize/PotentialRule.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "model/NumberText.h"

namespace vost {

namespace {

// lambda * 10 / 5 in single precision: exactly 2 * lambda.
Single IncrementOf(Single lambda) {
    return lambda * 10.0F / 5.0F;
}

// stress rounded to single precision > target. A stress beyond the single range rounds to
// an infinity, which compares as the double itself does.
bool OverTarget(Double stress, Single target) {
    if (!(std::fabs(stress) <= static_cast<Double>(FLT_MAX))) {
        return stress > static_cast<Double>(target);
    }
    return static_cast<Single>(stress) > target;
}

template <class T>
bool HasShape(const Array2<T>& a, int hi1, int hi2, int lo) {
    return a.lo1() == lo && a.hi1() == hi1 && a.lo2() == lo && a.hi2() == hi2;
}

// A stale model whose cell arrays do not have the shape of the grid is refused before
// anything changes; after this check the rule may walk the contiguous storage.
void CheckCellArrays(const ModelState& m, bool withStress) {
    if (m.rowCount <= 0 || m.colCount <= 0) {
        return;
    }
    const int rows = m.rowCount;
    const int cols = m.colCount;
    const bool cells =
        HasShape(m.cellState, rows, cols, 1) && HasShape(m.cellPotential, rows, cols, 1);
    const bool stress = !withStress || HasShape(m.cellStress, rows + 1, cols + 1, 0);
    if (!cells || !stress) {
        throw IndexError("cell arrays do not match the grid");
    }
}

}  // namespace

std::optional<Message> CheckLambda(Single lambda) {
    if (std::isfinite(lambda) && lambda > 0.0F && lambda <= 1.0F) {
        return std::nullopt;
    }
    return Warning(Phrase{MessageCode::LambdaRange, {FormatSingle(lambda)}});
}

void ResetPotentials(ModelState& m) {
    CheckCellArrays(m, false);
    m.potentialIncrement = IncrementOf(m.lambda);
    const Single saturation = m.potentialIncrement * 5.0F / m.lambda;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c))) {
                m.cellPotential(r, c) = saturation;
            }
        }
    }
}

void UpdatePotential(ModelState& m) {
    CheckCellArrays(m, true);
    m.potentialIncrement = IncrementOf(m.lambda);
    if (m.rowCount <= 0 || m.colCount <= 0) {
        return;
    }
    const Double keep = static_cast<Double>(1.0F - m.lambda);
    const Double increment = static_cast<Double>(m.potentialIncrement);
    const Single target = m.stressTarget;
    const int rows = m.rowCount;
    const int cols = m.colCount;
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    Double* potential = m.cellPotential.data();  // (r, c) at (r - 1) * cols + c - 1
    Integer* state = m.cellState.data();
    const Double* stress = m.cellStress.data();  // (r, c) at r * (cols + 2) + c, zero border
    const std::ptrdiff_t width = cols + 2;

    for (std::size_t k = 0; k < cells; ++k) {
        potential[k] = keep * potential[k];
    }
    for (int r = 1; r <= rows; ++r) {
        Double* p = potential + static_cast<std::ptrdiff_t>(r - 1) * cols - 1;
        const Double* s = stress + r * width;
        for (int c = 1; c <= cols; ++c) {
            Double v = p[c];
            // The neighbourhood in its fixed order, one rounded addition per position:
            // (r + 1, c), (r, c - 1), (r, c + 1), (r - 1, c), (r, c).
            if (OverTarget(s[c + width], target)) {
                v += increment;
            }
            if (OverTarget(s[c - 1], target)) {
                v += increment;
            }
            if (OverTarget(s[c + 1], target)) {
                v += increment;
            }
            if (OverTarget(s[c - width], target)) {
                v += increment;
            }
            if (OverTarget(s[c], target)) {
                v += increment;
            }
            p[c] = v;
        }
    }
    const Double threshold = static_cast<Double>(m.epsilon);
    for (std::size_t k = 0; k < cells; ++k) {
        if (state[k] == cell::kEmpty || state[k] == cell::kDesign) {
            state[k] = potential[k] < threshold ? cell::kEmpty : cell::kDesign;
        }
    }
}

}  // namespace vost
