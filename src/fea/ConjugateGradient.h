#pragma once
// The ICCG solver: conjugate gradients on K x = F preconditioned with the incomplete factor,
// from x = 0, stopping when |r|^2 / |F|^2 <= tolerance^2 on the recursively updated residual
// r, after at most n + 10 iterations.
#include "model/SolverArrays.h"

namespace vost {

struct SolverOutcome {
    enum class Status {
        Converged,     // the residual test was met
        NotConverged,  // n + 10 iterations passed without meeting it; x is the last iterate
        Breakdown,     // a zero or non-finite rho, alpha or beta (or |F| = 0): no step possible
        NonFinite,     // the residual overflowed
    };
    Status status = Status::NotConverged;
    int iterations = 0;  // iterations started
};

// The iteration alone, on the matrix and factor already in `system`: x is dispVector, F is
// loadVector; residual, direction, precondResidual and productVector are its work vectors.
// Precondition: system.sized(), n + 10 <= 32767.
SolverOutcome PreconditionedCG(SolverArrays& system, Double tolerance);

// The whole solve after compression: lower lists by transposition, incomplete factor (its
// pivot floor is `tolerance`), the factor transposed into the upper layout (upperCount and
// upperCol are rewritten with what they held), then PreconditionedCG. Throws
// std::invalid_argument when the arrays are not sized for system.n.
SolverOutcome SolveICCG(SolverArrays& system, Double tolerance);

}  // namespace vost
