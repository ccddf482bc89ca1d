#include "fea/IncompleteFactor.h"

#include <cmath>

namespace vost {

namespace {

// L(i, j) for the entry in slot s of row i: K(i, j) less the products over the columns that
// rows i and j share, found by walking both ascending column lists together.
Double FactorEntry(SolverArrays& sys, int i, int s) {
    const Index* colsI = &sys.lowerCol[Slot(1, i)];
    Double* factI = &sys.factorLower[Slot(1, i)];
    const int j = colsI[s - 1];
    const Index* colsJ = &sys.lowerCol[Slot(1, j)];
    const Double* factJ = &sys.factorLower[Slot(1, j)];
    const int countI = sys.lowerCount[static_cast<std::size_t>(i)];
    const int countJ = sys.lowerCount[static_cast<std::size_t>(j)];
    Double value = sys.lowerVal[Slot(s, i)];
    factI[s - 1] = value;
    int p = 1;
    int q = 1;
    // The body runs once before the test: an empty row j shows slot 1 with column 0, which
    // matches nothing.
    do {
        const int a = colsJ[p - 1];
        const int b = colsI[q - 1];
        if (a > b) {
            ++q;
        } else if (a == b) {
            value =
                value - sys.pivotInverse[static_cast<std::size_t>(b)] * factJ[p - 1] * factI[q - 1];
            factI[s - 1] = value;
            ++p;
            ++q;
        } else {
            ++p;
        }
    } while (q <= countI && p <= countJ);
    return value;
}

}  // namespace

void IncompleteFactor(SolverArrays& sys, Double tolerance) {
    for (int i = 1; i <= sys.n; ++i) {
        const int count = sys.lowerCount[static_cast<std::size_t>(i)];
        for (int s = 1; s <= count; ++s) {
            sys.factorLower[Slot(s, i)] = FactorEntry(sys, i, s);
        }
        Double pivot = sys.diagVal[static_cast<std::size_t>(i)];
        for (int s = 1; s <= count; ++s) {
            const Double l = sys.factorLower[Slot(s, i)];
            pivot = pivot -
                    l * l * sys.pivotInverse[static_cast<std::size_t>(sys.lowerCol[Slot(s, i)])];
        }
        if (std::fabs(pivot) <= tolerance) {
            pivot = tolerance;
        }
        sys.pivotInverse[static_cast<std::size_t>(i)] = 1.0 / pivot;
    }
}

}  // namespace vost
