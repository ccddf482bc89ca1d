#include "optimize/PotentialRule.h"

#include <cfloat>
#include <cmath>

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

// A stale model whose cell arrays do not match the grid is refused before anything changes.
void CheckCellArrays(const ModelState& m, bool withStress) {
    const bool cells = m.rowCount <= 0 || m.colCount <= 0 ||
                       (m.cellState.contains(m.rowCount, m.colCount) &&
                        m.cellPotential.contains(m.rowCount, m.colCount) &&
                        m.cellState.contains(1, 1) && m.cellPotential.contains(1, 1));
    const bool stress =
        !withStress || m.rowCount <= 0 || m.colCount <= 0 ||
        (m.cellStress.contains(0, 0) && m.cellStress.contains(m.rowCount + 1, m.colCount + 1));
    if (!cells || !stress) {
        throw IndexError("cell arrays do not match the grid");
    }
}

}  // namespace

std::optional<Message> CheckLambda(Single lambda) {
    if (std::isfinite(lambda) && lambda > 0.0F && lambda <= 1.0F) {
        return std::nullopt;
    }
    return Warning("忘却係数 Lambda は 0 より大きく 1 以下の値にしてください (現在の値: " +
                   FormatSingle(lambda) + ")。\n最適化パラメータを見直してください。");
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
    const Double keep = static_cast<Double>(1.0F - m.lambda);
    const Double increment = static_cast<Double>(m.potentialIncrement);
    const Single target = m.stressTarget;
    const auto over = [&](int r, int c) { return OverTarget(m.cellStress(r, c), target); };

    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellPotential(r, c) = keep * m.cellPotential(r, c);
        }
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            Double p = m.cellPotential(r, c);
            // The neighbourhood in its fixed order, one rounded addition per position.
            if (over(r + 1, c)) {
                p += increment;
            }
            if (over(r, c - 1)) {
                p += increment;
            }
            if (over(r, c + 1)) {
                p += increment;
            }
            if (over(r - 1, c)) {
                p += increment;
            }
            if (over(r, c)) {
                p += increment;
            }
            m.cellPotential(r, c) = p;
        }
    }
    const Double threshold = static_cast<Double>(m.epsilon);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            Integer& state = m.cellState(r, c);
            if (state == cell::kEmpty || state == cell::kDesign) {
                state = m.cellPotential(r, c) < threshold ? cell::kEmpty : cell::kDesign;
            }
        }
    }
}

}  // namespace vost
