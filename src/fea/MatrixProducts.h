#pragma once
// The two products of every solver iteration, both proportional to the stored entries.
#include <vector>

#include "model/SolverArrays.h"

namespace vost {

// y = K x: for each row, the lower entries, the diagonal, then the upper entries, each list
// in ascending column order, summed into one accumulator in that order. x and y hold
// 0..n and must not overlap.
void MultiplyMatrix(const SolverArrays& system, const Double* x, Double* y);

// As MultiplyMatrix, and returns sum over i of y(i) x(i) in ascending i: the product and the
// dot product of a conjugate-gradient step in one pass.
Double MultiplyMatrixDot(const SolverArrays& system, const Double* x, Double* y);

// |F - K x| / |F| for the load F = loadVector and x = dispVector: the residual of the
// solution itself, free of the rounding that the solver's recursively updated residual
// gathers. The product goes into `work` (resized to n + 1), so no vector of the system
// changes. NaN when |F| = 0.
Double TrueRelativeResidual(const SolverArrays& system, std::vector<Double>& work);

// y = K x from the diagonal and the upper lists alone, each upper entry added to its own row
// and to its mirror's: for a system whose lower lists are not formed (the direct solver
// needs none). The sums run in another order than MultiplyMatrix's.
void MultiplyFromUpper(const SolverArrays& system, const Double* x, Double* y);

// TrueRelativeResidual with MultiplyFromUpper.
Double TrueRelativeResidualFromUpper(const SolverArrays& system, std::vector<Double>& work);

// z = M^-1 r with the incomplete factor: forward through (D + L) D^-1, then back through
// (D + L)^T, the latter with the factor's upper layout. r and z hold 0..n and must not
// overlap.
void ApplyPreconditioner(const SolverArrays& system, const Double* r, Double* z);

}  // namespace vost
