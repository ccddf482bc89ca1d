/*
 * Multiplies the sparse matrix by a vector, measures how far a solution is from balancing the
 * load, and applies the incomplete factor as a preconditioner. Vectors and rows count from 1, so
 * entry 0 of a vector takes no part in the sums. The residual functions form K x in the caller's
 * work vector, by full rows or from the upper lists alone, and share one norm calculation.
 */
#include "fea/MatrixProducts.h"

#include <cmath>

namespace vost {

namespace {

inline Double RowProduct(const SolverArrays& sys, int i, const Double* x) {
    const auto row = static_cast<std::size_t>(i);
    // The slots of a row lie next to each other, so the address of slot 1 serves as a 0-based
    // array below.
    const Index* lc = &sys.lowerCol[Slot(1, i)];
    const Double* lv = &sys.lowerVal[Slot(1, i)];
    const Index* uc = &sys.upperCol[Slot(1, i)];
    const Double* uv = &sys.upperVal[Slot(1, i)];
    const int lowerCount = sys.lowerCount[row];
    const int upperCount = sys.upperCount[row];
    // Floating-point sums depend on their order: adding up the three pieces separately could
    // change the last bits of the result.
    Double sum = 0.0;
    for (int s = 0; s < lowerCount; ++s) {
        sum += lv[s] * x[lc[s]];
    }
    sum += sys.diagVal[row] * x[i];
    for (int s = 0; s < upperCount; ++s) {
        sum += x[uc[s]] * uv[s];
    }
    return sum;
}

}  // namespace

void MultiplyMatrix(const SolverArrays& sys, const Double* x, Double* y) {
    for (int i = 1; i <= sys.n; ++i) {
        y[i] = RowProduct(sys, i, x);
    }
}

Double MultiplyMatrixDot(const SolverArrays& sys, const Double* x, Double* y) {
    Double dot = 0.0;
    for (int i = 1; i <= sys.n; ++i) {
        y[i] = RowProduct(sys, i, x);
        dot += y[i] * x[i];
    }
    return dot;
}

namespace {

// |F - y| / |F| for the product y = K x in `work`.
Double RelativeResidualOf(const SolverArrays& sys, const std::vector<Double>& work) {
    const Double* f = sys.loadVector.data();
    Double rr = 0.0;
    Double ff = 0.0;
    for (int i = 1; i <= sys.n; ++i) {
        const Double r = f[i] - work[static_cast<std::size_t>(i)];
        rr += r * r;
        ff += f[i] * f[i];
    }
    // NaN fails every ordered comparison, so a caller's test against a tolerance is false for a
    // zero load.
    if (ff == 0.0) {
        return std::nan("");
    }
    return std::sqrt(rr / ff);
}

}  // namespace

Double TrueRelativeResidual(const SolverArrays& sys, std::vector<Double>& work) {
    work.assign(static_cast<std::size_t>(sys.n) + 1, 0.0);
    MultiplyMatrix(sys, sys.dispVector.data(), work.data());
    return RelativeResidualOf(sys, work);
}

void MultiplyFromUpper(const SolverArrays& sys, const Double* x, Double* y) {
    // The diagonal terms need a pass of their own, since the next loop adds to rows ahead of the
    // current one. With rows (4, 2) and (2, 5) and x = (1, 3), y starts as (4, 15); row 1 then
    // gives 4 + 2 * 3 = 10 and adds 2 * 1 to row 2, making 17.
    for (int i = 1; i <= sys.n; ++i) {
        y[i] = sys.diagVal[static_cast<std::size_t>(i)] * x[i];
    }
    for (int i = 1; i <= sys.n; ++i) {
        const Index* uc = &sys.upperCol[Slot(1, i)];
        const Double* uv = &sys.upperVal[Slot(1, i)];
        const int count = sys.upperCount[static_cast<std::size_t>(i)];
        Double sum = y[i];
        for (int s = 0; s < count; ++s) {
            sum += uv[s] * x[uc[s]];
            y[uc[s]] += uv[s] * x[i];
        }
        y[i] = sum;
    }
}

Double TrueRelativeResidualFromUpper(const SolverArrays& sys, std::vector<Double>& work) {
    work.assign(static_cast<std::size_t>(sys.n) + 1, 0.0);
    MultiplyFromUpper(sys, sys.dispVector.data(), work.data());
    return RelativeResidualOf(sys, work);
}

// Needs factorUpper to hold the same factor as factorLower, which is all that IncompleteFactor
// writes of the two. For d = (4, 4), L(2, 1) = 2 and r = (8, 8), the forward pass gives z = (2, 1)
// and the backward pass lowers z(1) to 2 - 1 * 2 / 4 = 1.5.
void ApplyPreconditioner(const SolverArrays& sys, const Double* r, Double* z) {
    const Double* pivotInverse = sys.pivotInverse.data();
    for (int i = 1; i <= sys.n; ++i) {
        const Index* lc = &sys.lowerCol[Slot(1, i)];
        const Double* lf = &sys.factorLower[Slot(1, i)];
        const int count = sys.lowerCount[static_cast<std::size_t>(i)];
        Double t = r[i];
        for (int s = 0; s < count; ++s) {
            t = t - lf[s] * z[lc[s]];
        }
        z[i] = t * pivotInverse[i];
    }
    // Descending order lets the update run in place: the higher entries of z that a row reads are
    // already final.
    for (int i = sys.n; i >= 1; --i) {
        const Index* uc = &sys.upperCol[Slot(1, i)];
        const Double* uf = &sys.factorUpper[Slot(1, i)];
        const int count = sys.upperCount[static_cast<std::size_t>(i)];
        Double t = 0.0;
        for (int s = 0; s < count; ++s) {
            t = t + z[uc[s]] * uf[s];
        }
        z[i] = z[i] - t * pivotInverse[i];
    }
}

}  // namespace vost
