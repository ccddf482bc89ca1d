#pragma once
// The global system of the last analysis: the matrix in row lists (diagonal, and per row the
// entries right and left of the diagonal), the load and displacement vectors, the incomplete
// factor and the solver's work vectors. Re-created by every analysis; not part of the model
// file. Equations run 1..n; index 0 is allocated and unused.
//
// Row lists: row i keeps count(i) entries in slots 1..count(i), columns strictly ascending,
// slots above the count hold 0. The kRowCapacity slots of one row lie next to each other
// (slot s of row i at Slot(s, i)), so a row is one short contiguous run for the solver's hot
// loops; row 0 occupies the first kRowCapacity places and is never used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Types.h"

namespace vost {

inline constexpr int kRowCapacity = 9;

// Place of slot s (1..kRowCapacity) of row i in a row list.
inline constexpr std::size_t Slot(int s, int i) {
    return static_cast<std::size_t>(i) * kRowCapacity + static_cast<std::size_t>(s - 1);
}

struct SolverArrays {
    int n = 0;  // dofCount of the analysis that sized the arrays
    // Names the kept analysis (AnalysisReuse) whose system these arrays hold, 0 for none;
    // allocate and zeroSystem set it back to 0, so a reuse never takes changed arrays for it.
    std::uint64_t stamp = 0;

    std::vector<Double> loadVector;  // 0..n
    std::vector<Double> dispVector;  // 0..n
    std::vector<Double> diagVal;     // 0..n

    std::vector<Integer> upperCount, lowerCount;   // 0..n
    std::vector<Index> upperCol, lowerCol;         // (n + 1) * kRowCapacity
    std::vector<Double> upperVal, lowerVal;        // (n + 1) * kRowCapacity
    std::vector<Double> factorUpper, factorLower;  // (n + 1) * kRowCapacity

    std::vector<Double> pivotInverse, residual, direction, precondResidual, productVector;
    std::vector<Integer> rowFill;  // 0..n

    // Fresh, zero-filled arrays for n equations.
    void allocate(int equations);
    // Only the matrix (diagonal, upper and lower lists), load and displacement, for a solver
    // that needs neither the incomplete factor nor the iteration's vectors; the others empty.
    void allocateMatrix(int equations);
    // Only the diagonal, the upper lists, load and displacement: the direct solver's system,
    // which needs no lower lists either.
    void allocateUpperMatrix(int equations);
    // Every array has the size that allocate(n) gives it.
    bool sized() const;
    // Zeroes the matrix, load and displacement of the current n (Clear Model), keeping sizes.
    void zeroSystem();

    bool operator==(const SolverArrays&) const = default;
};

// The solver's part of the model record, owned by fea/: only an analysis writes it. It stays
// out of undo and the model file; the kept analysis names it by its stamp.
struct SolverWork {
    SolverArrays system;

    bool operator==(const SolverWork&) const = default;
};

}  // namespace vost
