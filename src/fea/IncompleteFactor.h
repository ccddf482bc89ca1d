#pragma once
// Incomplete Cholesky factorisation without fill-in, square-root free: M = (D + L) D^-1
// (D + L)^T with L on the sparsity of the lower triangle of K.
//   L(i, j) = K(i, j) - sum over common columns c < j of L(i, c) L(j, c) / d(c)
//   d(i)    = K(i, i) - sum over c of L(i, c)^2 / d(c)
// A pivot with |d| <= tolerance is raised to +tolerance so that a singular or loosely held
// structure still yields a usable (if poor) preconditioner.
#include "model/SolverArrays.h"

namespace vost {

// Reads lowerCount, lowerCol, lowerVal, diagVal; writes factorLower (in the lower layout) and
// pivotInverse = 1 / d. Precondition: system.sized().
void IncompleteFactor(SolverArrays& system, Double tolerance);

}  // namespace vost
