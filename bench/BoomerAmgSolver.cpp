/*
 * Copies an assembled system into hypre's matrix and vectors, solves it by preconditioned
 * conjugate gradients and writes the result back into dispVector. The system's arrays count
 * equations from 1 and the library counts rows from 0, so the copying helpers shift by one in both
 * directions. Matrix and vectors come first, then the two solvers are configured and linked, set
 * up and run. One HypreObjects holds the handles, and the copying, setup and iteration are timed
 * apart.
 */
#include "BoomerAmgSolver.h"

#include <HYPRE.h>
#include <HYPRE_parcsr_ls.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace vost::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Turns a nonzero library status into an exception, so a failed step ends the solve before later
// calls use a half-built object.
void Check(HYPRE_Int status, const char* what) {
    if (status != 0) {
        throw std::runtime_error(what);
    }
}

// The library's objects of one solve, destroyed in the reverse order of their creation.
struct HypreObjects {
    // Null marks a handle not yet created, which lets the destructor run correctly when an
    // exception stops the solve part way.
    HYPRE_IJMatrix matrix = nullptr;
    HYPRE_IJVector load = nullptr;
    HYPRE_IJVector solution = nullptr;
    HYPRE_Solver pcg = nullptr;
    HYPRE_Solver amg = nullptr;

    HypreObjects() = default;
    // A copy would hold the same raw handles and destroy them a second time.
    HypreObjects(const HypreObjects&) = delete;
    HypreObjects& operator=(const HypreObjects&) = delete;
    ~HypreObjects() {
        if (amg != nullptr) {
            HYPRE_BoomerAMGDestroy(amg);
        }
        if (pcg != nullptr) {
            HYPRE_ParCSRPCGDestroy(pcg);
        }
        if (solution != nullptr) {
            HYPRE_IJVectorDestroy(solution);
        }
        if (load != nullptr) {
            HYPRE_IJVectorDestroy(load);
        }
        if (matrix != nullptr) {
            HYPRE_IJMatrixDestroy(matrix);
        }
    }
};

// Row i - 1 of the library's matrix: the lower list, the diagonal, the upper list, which
// together run in ascending columns.
void CopyMatrix(const SolverArrays& s, HYPRE_IJMatrix matrix) {
    const int n = s.n;
    std::vector<HYPRE_Int> sizes(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The row's exact entry count: 3 lower and 4 upper neighbours give 3 + 1 + 4 = 8.
        sizes[k - 1] = s.lowerCount[k] + 1 + s.upperCount[k];
    }
    // The single process owns all columns, so no entry lies outside its diagonal block.
    const std::vector<HYPRE_Int> noOffProcess(static_cast<std::size_t>(n), 0);
    // The sizes must be given before the initialisation, which allocates the row storage from
    // them.
    Check(HYPRE_IJMatrixSetDiagOffdSizes(matrix, sizes.data(), noOffProcess.data()), "sizes");
    Check(HYPRE_IJMatrixInitialize(matrix), "matrix initialise");
    // Room for the longest row: full lower and upper lists plus the diagonal. The buffers are
    // reused, and `count` tells how much of them is current.
    std::vector<HYPRE_BigInt> cols(2 * kRowCapacity + 1);
    std::vector<HYPRE_Real> values(2 * kRowCapacity + 1);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        HYPRE_Int count = 0;
        const auto put = [&](Index col, Double value) {
            cols[static_cast<std::size_t>(count)] = col - 1;
            values[static_cast<std::size_t>(count)] = value;
            ++count;
        };
        for (int slot = 1; slot <= s.lowerCount[k]; ++slot) {
            put(s.lowerCol[Slot(slot, i)], s.lowerVal[Slot(slot, i)]);
        }
        put(i, s.diagVal[k]);
        for (int slot = 1; slot <= s.upperCount[k]; ++slot) {
            put(s.upperCol[Slot(slot, i)], s.upperVal[Slot(slot, i)]);
        }
        HYPRE_BigInt row = i - 1;
        Check(HYPRE_IJMatrixSetValues(matrix, 1, &count, &row, cols.data(), values.data()),
              "matrix values");
    }
    Check(HYPRE_IJMatrixAssemble(matrix), "matrix assemble");
}

// Equations 1..n of `values` as the library's vector of rows 0..n-1.
HYPRE_IJVector CopyVector(const std::vector<Double>& values, int n) {
    HYPRE_IJVector vector = nullptr;
    Check(HYPRE_IJVectorCreate(MPI_COMM_WORLD, 0, n - 1, &vector), "vector create");
    HYPRE_IJVectorSetObjectType(vector, HYPRE_PARCSR);
    Check(HYPRE_IJVectorInitialize(vector), "vector initialise");
    std::vector<HYPRE_BigInt> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        rows[static_cast<std::size_t>(i)] = i;
    }
    // Element 0 of `values` is skipped, so values[1] lands in row 0 and `values` needs at least n
    // + 1 elements.
    Check(HYPRE_IJVectorSetValues(vector, n, rows.data(), values.data() + 1), "vector values");
    Check(HYPRE_IJVectorAssemble(vector), "vector assemble");
    return vector;
}

// The reverse of CopyVector: row 0 goes to values[1], and values[0] keeps what it held.
void CopyBack(HYPRE_IJVector vector, std::vector<Double>& values, int n) {
    std::vector<HYPRE_BigInt> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        rows[static_cast<std::size_t>(i)] = i;
    }
    Check(HYPRE_IJVectorGetValues(vector, n, rows.data(), values.data() + 1), "vector read");
}

void ConfigureMultigrid(HYPRE_Solver amg, const std::vector<int>& direction,
                        const AmgSettings& settings) {
    HYPRE_BoomerAMGSetCoarsenType(amg, settings.coarsening);
    HYPRE_BoomerAMGSetStrongThreshold(amg, settings.strongThreshold);
    HYPRE_BoomerAMGSetInterpType(amg, settings.interpolation);
    HYPRE_BoomerAMGSetPMaxElmts(amg, settings.interpMaxEntries);
    // A negative value leaves the library's own default smoother in place.
    if (settings.relaxation >= 0) {
        HYPRE_BoomerAMGSetRelaxType(amg, settings.relaxation);
    }
    HYPRE_BoomerAMGSetNumSweeps(amg, 1);
    // A preconditioner: one V-cycle per application, no test of its own.
    HYPRE_BoomerAMGSetMaxIter(amg, 1);
    // With a zero tolerance the cycle is not cut short by a residual test, so each application is
    // the same linear operation, as conjugate gradients require.
    HYPRE_BoomerAMGSetTol(amg, 0.0);
    HYPRE_BoomerAMGSetPrintLevel(amg, 0);
    // Two unknowns per node, the x and y displacements; the array below tells which one each row
    // belongs to.
    HYPRE_BoomerAMGSetNumFunctions(amg, 2);
    // The library takes the array and frees it with the multigrid object.
    auto* functions = static_cast<HYPRE_Int*>(std::malloc(direction.size() * sizeof(HYPRE_Int)));
    if (functions == nullptr) {
        throw std::bad_alloc();
    }
    for (std::size_t i = 0; i < direction.size(); ++i) {
        functions[i] = direction[i];
    }
    HYPRE_BoomerAMGSetDofFunc(amg, functions);
}

void ConfigureIteration(HYPRE_Solver pcg, const AmgSettings& settings) {
    HYPRE_PCGSetMaxIter(pcg, settings.maxIterations);
    HYPRE_PCGSetTol(pcg, settings.tolerance);
    // Measures the stopping test in the plain 2-norm of the residual, not in the preconditioner's
    // norm, which is what the tolerance is defined by.
    HYPRE_PCGSetTwoNorm(pcg, 1);
    HYPRE_PCGSetPrintLevel(pcg, 0);
    HYPRE_PCGSetLogging(pcg, 1);
}

}  // namespace

AmgOutcome SolveWithBoomerAmg(SolverArrays& system, const std::vector<int>& direction,
                              const AmgSettings& settings) {
    const int n = system.n;
    // Tested before any library object exists: the multigrid reads one entry per row, so a shorter
    // array would be read past its end.
    if (direction.size() != static_cast<std::size_t>(n)) {
        throw std::invalid_argument("one direction per equation");
    }
    AmgOutcome outcome;
    HypreObjects h;

    auto start = Clock::now();
    Check(HYPRE_IJMatrixCreate(MPI_COMM_WORLD, 0, n - 1, 0, n - 1, &h.matrix), "matrix create");
    HYPRE_IJMatrixSetObjectType(h.matrix, HYPRE_PARCSR);
    CopyMatrix(system, h.matrix);
    h.load = CopyVector(system.loadVector, n);
    // The current displacements are the starting guess: zeros start from nothing, an earlier
    // solution gives a warm start.
    h.solution = CopyVector(system.dispVector, n);
    HYPRE_ParCSRMatrix k = nullptr;
    HYPRE_ParVector f = nullptr, x = nullptr;
    // These are views into the objects that `h` owns; they must not be destroyed on their own.
    HYPRE_IJMatrixGetObject(h.matrix, reinterpret_cast<void**>(&k));
    HYPRE_IJVectorGetObject(h.load, reinterpret_cast<void**>(&f));
    HYPRE_IJVectorGetObject(h.solution, reinterpret_cast<void**>(&x));
    outcome.transferSeconds = SecondsSince(start);

    start = Clock::now();
    Check(HYPRE_ParCSRPCGCreate(MPI_COMM_WORLD, &h.pcg), "pcg create");
    ConfigureIteration(h.pcg, settings);
    Check(HYPRE_BoomerAMGCreate(&h.amg), "amg create");
    ConfigureMultigrid(h.amg, direction, settings);
    // The solve function comes before the setup function. Registering them makes the setup call
    // below build the multigrid levels too, so setupSeconds includes that work.
    HYPRE_ParCSRPCGSetPrecond(h.pcg, HYPRE_BoomerAMGSolve, HYPRE_BoomerAMGSetup, h.amg);
    Check(HYPRE_ParCSRPCGSetup(h.pcg, k, f, x), "setup");
    outcome.setupSeconds = SecondsSince(start);

    start = Clock::now();
    // The status is kept instead of passed to Check, because running out of iterations is a result
    // to report and not an exception.
    const HYPRE_Int solved = HYPRE_ParCSRPCGSolve(h.pcg, k, f, x);
    outcome.solveSeconds = SecondsSince(start);
    HYPRE_Int iterations = 0;
    HYPRE_ParCSRPCGGetNumIterations(h.pcg, &iterations);
    HYPRE_ParCSRPCGGetFinalRelativeResidualNorm(h.pcg, &outcome.iterationResidual);
    outcome.iterations = iterations;
    // A nonzero status is the library's "did not converge" (or worse); the error flag is
    // cleared so that the next solve starts clean.
    outcome.converged = solved == 0 && outcome.iterationResidual <= settings.tolerance;
    HYPRE_ClearAllErrors();
    // Copied back even without convergence, so dispVector then holds the last iterate and callers
    // must look at `converged`.
    CopyBack(h.solution, system.dispVector, n);
    return outcome;
}

}  // namespace vost::bench
