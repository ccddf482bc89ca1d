#pragma once
// The global system of the last analysis: the matrix in row lists (diagonal, and per row the
// entries right and left of the diagonal), the load and displacement vectors, the incomplete
// factor and the solver's work vectors. Re-created by every analysis; not part of the model
// file. Equations run 1..n; index 0 is allocated and unused. The row lists are stored slot by
// slot per row, rowCapacity slots (1..9) a row, in one contiguous block per list, laid out for
// the solver's hot loops.
#include <vector>

#include "model/Types.h"

namespace vost {

inline constexpr int kRowCapacity = 9;

struct SolverArrays {
    int n = 0;  // dofCount of the analysis that sized the arrays

    std::vector<Double> loadVector;  // 0..n
    std::vector<Double> dispVector;  // 0..n
    std::vector<Double> diagVal;     // 0..n

    // Row list i occupies slots [i * kRowCapacity, (i + 1) * kRowCapacity) for slots 1..9.
    std::vector<Integer> upperCount, lowerCount;  // 0..n
    std::vector<Integer> upperCol, lowerCol;      // (n + 1) * kRowCapacity
    std::vector<Double> upperVal, lowerVal;       // (n + 1) * kRowCapacity
    std::vector<Double> factorUpper, factorLower;  // (n + 1) * kRowCapacity

    std::vector<Double> pivotInverse, residual, direction, precondResidual, productVector;
    std::vector<Integer> rowFill;

    // Fresh, zero-filled arrays for n equations.
    void allocate(int equations);
    // Zeroes the matrix, load and displacement of the current n (Clear Model), keeping sizes.
    void zeroSystem();
};

}  // namespace vost
