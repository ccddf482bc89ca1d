/*
 * Builds the sparse system for the solver from one shared element matrix and the equation numbers
 * in the model. Diagonal sums go to diagVal, while each row keeps its entries right of the
 * diagonal in kRowCapacity slots, columns ascending and the first upperCount in use. Assembly adds
 * to what the arrays already hold, so they must start at zero. CompressMatrix may run only after
 * assembly has finished, because it drops sums that a later term could still change.
 */
#include "fea/Assembly.h"

#include <atomic>
#include <cstdint>

#include "fea/SolverThreads.h"
#include "model/GridIndex.h"

namespace vost {

namespace {

// Adds `value` to the entry of column j in the upper list of row i, creating the entry in
// its ascending place when the row has none for j yet.
bool AddUpper(SolverArrays& sys, int i, int j, Double value) {
    Index* cols = &sys.upperCol[Slot(1, i)];
    Double* vals = &sys.upperVal[Slot(1, i)];
    Integer& count = sys.upperCount[static_cast<std::size_t>(i)];
    int s = 0;
    while (s < count && cols[s] < j) {
        ++s;
    }
    if (s < count && cols[s] == j) {
        vals[s] += value;
        return true;
    }
    // The limit is tested only after the search, so a full row still takes further terms for
    // columns it already holds.
    if (count == kRowCapacity) {
        return false;
    }
    // Shifting runs from the end down so that no entry is overwritten before it has moved. With
    // columns 3, 7 and j = 5, s is 1: 7 moves to slot 2 and 5 takes slot 1.
    for (int t = count; t > s; --t) {
        cols[t] = cols[t - 1];
        vals[t] = vals[t - 1];
    }
    cols[s] = static_cast<Index>(j);
    vals[s] = 0.0;
    // Adding to 0.0 rather than storing the value turns a first term of -0.0 into +0.0, as a dense
    // sum would.
    vals[s] += value;
    ++count;
    return true;
}

// Adds the element entries of the rows first..last - 1 only: the sums of a row take their
// terms in the same order whoever forms them, and only this call writes those rows.
bool AssembleRows(const ModelState& m, const ElementMatrix& ke, SolverArrays& sys, int first,
                  int last) {
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (!IsActiveCell(m.cellState(r, c))) {
                continue;
            }
            const int e = ElementOfCell(m.colCount, r, c);
            int dof[8];
            for (int a = 0; a < 8; ++a) {
                dof[a] = m.elementDof(e, a + 1);
                // Checked before the number serves as an index; 0 passes, as it marks a direction
                // without an equation.
                if (dof[a] < 0 || dof[a] > sys.n) {
                    return false;
                }
            }
            for (int a = 0; a < 8; ++a) {
                const int i = dof[a];
                if (i == 0 || i < first || i >= last) {
                    continue;
                }
                for (int b = 0; b < 8; ++b) {
                    const int j = dof[b];
                    // The lower triangle is the mirror image and is never needed.
                    if (j < i) {
                        // This also drops j = 0, since i is at least 1 here.
                        continue;
                    }
                    const Double kab = ke[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                    if (j == i) {
                        sys.diagVal[static_cast<std::size_t>(i)] += kab;
                    } else if (!AddUpper(sys, i, j, kab)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

bool AssembleStiffness(const ModelState& m, const ElementMatrix& ke, SolverArrays& sys) {
    return AssembleRows(m, ke, sys, 1, sys.n + 1);
}

bool AssembleStiffnessOnCores(const ModelState& m, const ElementMatrix& ke, SolverArrays& sys) {
    const int bands = AvailableCores();
    std::atomic<bool> assembled{true};
    ForEachOnCores(bands, [&](int band, int) {
        // 64-bit, so that rows * band cannot overflow an int. Neighbouring bands share a bound,
        // leaving no gap or overlap: 10 rows in 4 bands give 1-2, 3-5, 6-7 and 8-10.
        const auto rows = static_cast<std::int64_t>(sys.n);
        const auto first = static_cast<int>(1 + rows * band / bands);
        const auto last = static_cast<int>(1 + rows * (band + 1) / bands);
        if (!AssembleRows(m, ke, sys, first, last)) {
            assembled = false;
        }
    });
    return assembled;
}

bool AssembleLoads(const ModelState& m, SolverArrays& sys) {
    for (int n = 1; n <= m.nodeCount; ++n) {
        for (int d = 1; d <= 2; ++d) {
            const int k = m.nodeDof(n, d);
            if (k == 0) {
                continue;
            }
            if (k < 0 || k > sys.n) {
                return false;
            }
            sys.loadVector[static_cast<std::size_t>(k)] = m.nodeLoad(n, d);
        }
    }
    return true;
}

void CompressMatrix(SolverArrays& sys) {
    for (int i = 1; i <= sys.n; ++i) {
        Index* cols = &sys.upperCol[Slot(1, i)];
        Double* vals = &sys.upperVal[Slot(1, i)];
        Integer& count = sys.upperCount[static_cast<std::size_t>(i)];
        int kept = 0;
        for (int s = 0; s < count; ++s) {
            // The row closes up in place, which works because kept never passes s: values 4, 0, 2
            // become 4, 2 with a count of 2. A NaN compares unequal to 0.0 and stays.
            if (vals[s] != 0.0) {
                cols[kept] = cols[s];
                vals[kept] = vals[s];
                ++kept;
            }
        }
        for (int s = kept; s < kRowCapacity; ++s) {
            cols[s] = 0;
            vals[s] = 0.0;
        }
        count = static_cast<Integer>(kept);
        sys.dispVector[static_cast<std::size_t>(i)] = 0.0;
    }
}

}  // namespace vost
