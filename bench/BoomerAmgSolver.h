#pragma once
// K x = F by conjugate gradients preconditioned with one algebraic multigrid V-cycle (hypre's
// PCG and BoomerAMG), on the row lists that an analysis assembles: the iterative candidate
// for large systems, measured against the direct solver on the same matrices. One process
// owns every row; MPI must have been initialised (the library is built for it) and so must
// the library itself (HYPRE_Init).
#include <vector>

#include "model/SolverArrays.h"

namespace vost::bench {

struct AmgSettings {
    // Stop when |F - K x|_2 <= tolerance |F|_2 for the iteration's updated residual.
    double tolerance = 1e-8;
    int maxIterations = 2000;
    // Plane elasticity couples the two directions strongly; a high threshold keeps the
    // coarsening to the couplings that dominate a row. The library suggests about 0.9 for
    // elasticity, 0.25 for a 2D Laplacian.
    double strongThreshold = 0.7;
    int coarsening = 10;    // HMIS
    int interpolation = 6;  // extended+i
    int interpMaxEntries = 4;
    int relaxation = 8;  // l1-scaled symmetric Gauss-Seidel: keeps the V-cycle symmetric
};

struct AmgOutcome {
    bool converged = false;
    int iterations = 0;
    double transferSeconds = 0;    // K, F and the start copied into the library's matrices
    double setupSeconds = 0;       // coarsening, interpolation, coarse operators
    double solveSeconds = 0;       // the iteration
    double iterationResidual = 0;  // the iteration's last relative residual
};

// Solves the system's K x = F from the start in dispVector (1..n) and leaves the solution
// there. K comes from diagVal and the lower and upper row lists (the lower ones filled, as
// TransposeRows leaves them). `direction` (0..n-1) holds 0 for an x and 1 for a y equation:
// the multigrid coarsens each direction apart (its systems version, unknown-based).
AmgOutcome SolveWithBoomerAmg(SolverArrays& system, const std::vector<int>& direction,
                              const AmgSettings& settings);

}  // namespace vost::bench
