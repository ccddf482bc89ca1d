// Algebraic multigrid (hypre's BoomerAMG as the preconditioner of its conjugate gradients)
// against the direct solver, on the systems that the analysis assembles: square cantilevers
// solved from nothing, and the 20 steps of a half MBB beam, each step's matrix solved by both,
// the multigrid set up anew every step and started from the previous step's displacements.
// The peak resident memory is the whole process's: run one size per process
// (--benchmark_filter) to read it for that size.
#include <HYPRE_utilities.h>
#include <benchmark/benchmark.h>
#include <mpi.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "BenchModels.h"
#include "BoomerAmgSolver.h"
#include "fea/Assembly.h"
#include "fea/ElementStiffness.h"
#include "fea/GridOrdering.h"
#include "fea/LinearSolver.h"
#include "fea/LooseParts.h"
#include "fea/MatrixProducts.h"
#include "fea/Numbering.h"
#include "fea/SparseCholesky.h"
#include "fea/TransposeRows.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The system an analysis of `m` solves, as the analysis assembles it, with the lower lists
// filled for the products.
SolverArrays AssembleSystem(ModelState& m) {
    const auto count = NumberEquations(m);
    if (!count || *count == 0) {
        throw std::runtime_error("no equations");
    }
    SolverArrays s;
    s.allocateMatrix(*count);
    const ElementMatrix ke = BuildElementStiffness(m.youngModulus, m.thickness, m.poissonRatio);
    if (!AssembleStiffness(m, ke, s) || !AssembleLoads(m, s)) {
        throw std::runtime_error("assembly failed");
    }
    CompressMatrix(s);
    TransposeRows(s.n, kRowCapacity, s.upperCount, s.lowerCount, s.upperCol, s.lowerCol, s.upperVal,
                  s.lowerVal, s.rowFill);
    return s;
}

// 0 for the x and 1 for the y equation of each node, by the model's current numbering.
std::vector<int> EquationDirections(const ModelState& m, int equations) {
    std::vector<int> direction(static_cast<std::size_t>(equations), 0);
    for (Index node = 1; node <= m.nodeCount; ++node) {
        for (int d = 1; d <= 2; ++d) {
            const Index k = m.nodeDof(node, d);
            if (k > 0) {
                direction[static_cast<std::size_t>(k - 1)] = d - 1;
            }
        }
    }
    return direction;
}

double TrueResidual(const SolverArrays& s) {
    std::vector<Double> work;
    return TrueRelativeResidual(s, work);
}

// range(1): the tolerance as 10^-range(1); range(2): the strength threshold in hundredths;
// range(3): the relaxation (-1 the library's default).
bench::AmgSettings SettingsOf(const benchmark::State& state) {
    bench::AmgSettings settings;
    settings.tolerance = std::pow(10.0, -static_cast<double>(state.range(1)));
    settings.strongThreshold = static_cast<double>(state.range(2)) / 100.0;
    settings.relaxation = static_cast<int>(state.range(3));
    return settings;
}

// range(0): cells a side. Each iteration from a zero start, the multigrid built anew.
void BM_AmgCantilever(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ModelState m = bench::Cantilever(n, n);
    SolverArrays s = AssembleSystem(m);
    const std::vector<int> direction = EquationDirections(m, s.n);
    const bench::AmgSettings settings = SettingsOf(state);
    bench::AmgOutcome outcome;
    double transfer = 0, setup = 0, solve = 0;
    for (auto _ : state) {
        std::fill(s.dispVector.begin(), s.dispVector.end(), 0.0);
        outcome = bench::SolveWithBoomerAmg(s, direction, settings);
        transfer += outcome.transferSeconds;
        setup += outcome.setupSeconds;
        solve += outcome.solveSeconds;
    }
    if (!outcome.converged) {
        state.SkipWithError("the iteration did not converge");
        return;
    }
    const double perIteration = 1000.0 / static_cast<double>(state.iterations());
    state.counters["equations"] = s.n;
    state.counters["transfer_ms"] = transfer * perIteration;
    state.counters["setup_ms"] = setup * perIteration;
    state.counters["solve_ms"] = solve * perIteration;
    state.counters["iterations"] = outcome.iterations;
    state.counters["residual"] = TrueResidual(s);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// The direct solver on the same system from nothing: the grid's order, then the symbolic and
// numeric factorisation and the solve.
void BM_CholmodCantilever(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ModelState m = bench::Cantilever(n, n);
    SolverArrays s = AssembleSystem(m);
    double order = 0, factorAndSolve = 0, factorEntries = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto equations = EquationOrder(m, GridNodeOrder(m.rowCount, m.colCount), s.n);
        order += MillisecondsSince(start);
        start = Clock::now();
        SparseCholesky cholesky;
        if (cholesky.Solve(s, equations) != SparseCholesky::Result::Solved) {
            state.SkipWithError("factorisation failed");
            return;
        }
        factorAndSolve += MillisecondsSince(start);
        factorEntries = cholesky.factorEntries();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["equations"] = s.n;
    state.counters["order_ms"] = order / iterations;
    state.counters["factor_solve_ms"] = factorAndSolve / iterations;
    state.counters["factor_MB"] = factorEntries * 8.0 / 1048576.0;
    state.counters["residual"] = TrueResidual(s);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// Node displacements carried from one step's equations to the next's, whose numbering
// changes as cells switch: a node that was not numbered before starts from 0.
class NodeDisplacements {
  public:
    explicit NodeDisplacements(Index nodes) : values_(2 * static_cast<std::size_t>(nodes + 1)) {}

    void Keep(const ModelState& m, const std::vector<Double>& x) {
        std::fill(values_.begin(), values_.end(), 0.0);
        ForEachEquation(m, [&](std::size_t place, Index k) {
            values_[place] = x[static_cast<std::size_t>(k)];
        });
    }
    void Start(const ModelState& m, std::vector<Double>& x) const {
        ForEachEquation(m, [&](std::size_t place, Index k) {
            x[static_cast<std::size_t>(k)] = values_[place];
        });
    }

  private:
    template <typename Visit>
    static void ForEachEquation(const ModelState& m, Visit visit) {
        for (Index node = 1; node <= m.nodeCount; ++node) {
            for (int d = 1; d <= 2; ++d) {
                if (const Index k = m.nodeDof(node, d); k > 0) {
                    visit(2 * static_cast<std::size_t>(node) + static_cast<std::size_t>(d - 1), k);
                }
            }
        }
    }
    std::vector<Double> values_;
};

// The springs that the analysis gives the direct solver on the equations of nodes that only
// loose cells touch (relative stiffness 1e-8 on their diagonal), so that the iteration too
// solves a nonsingular system while parts are loose.
void HoldLooseNodes(const ModelState& m, SolverArrays& s) {
    const UnheldCells loose = FindUnheldCells(m);
    if (loose.count == 0) {
        return;
    }
    std::vector<char> held(static_cast<std::size_t>(m.nodeCount) + 1, 0);
    for (Index r = 1; r <= m.rowCount; ++r) {
        for (Index c = 1; c <= m.colCount; ++c) {
            if (IsActiveCell(m.cellState(r, c)) && loose.flags(r, c) != kTrue) {
                for (int k = 1; k <= 4; ++k) {
                    held[static_cast<std::size_t>(m.elementNode((r - 1) * m.colCount + c, k))] = 1;
                }
            }
        }
    }
    for (Index node = 1; node <= m.nodeCount; ++node) {
        for (int d = 1; d <= 2; ++d) {
            if (const Index k = m.nodeDof(node, d);
                k > 0 && held[static_cast<std::size_t>(node)] == 0) {
                s.diagVal[static_cast<std::size_t>(k)] *= 1.0 + 1e-8;
            }
        }
    }
}

// The largest |a - b| over the largest |b|, equations 1..n.
double RelativeDifference(const std::vector<Double>& a, const std::vector<Double>& b, int n) {
    double difference = 0, largest = 0;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
        difference = std::max(difference, std::fabs(a[i] - b[i]));
        largest = std::max(largest, std::fabs(b[i]));
    }
    return difference / largest;
}

// The run steps with the direct solver as the program does. Each step's system is then solved
// again by the direct solver with a kept symbolic factorisation (its time per step) and by the
// multigrid from the previous multigrid solution: the manual time is the multigrid's (copy,
// setup, solve).
void BM_HalfBeamSteps(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    ModelState m = bench::HalfBeam(cols, cols / 3);
    const bench::AmgSettings settings = SettingsOf(state);
    AnalysisReuse reuse;
    reuse.SetEnabled(false);
    reuse.solver().requested = SolverKind::Large;
    if (!RunAnalysisCommand(m, &reuse).completed()) {
        state.SkipWithError("analysis failed");
        return;
    }
    HistoryFile history;
    SparseCholesky cholesky;
    const std::vector<Index> nodeOrder = GridNodeOrder(m.rowCount, m.colCount);
    NodeDisplacements previous(m.nodeCount);
    double stepMs = 0, cholmodMs = 0, setupMs = 0, solveMs = 0, worstResidual = 0;
    double worstDifference = 0, cholmodResidual = 0;
    long iterations = 0;
    int unheld = 0, notConverged = 0, reliableSteps = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const StepOutcome step = RunOptimizationStep(m, history, &reuse);
        stepMs += MillisecondsSince(start);
        if (!step.completed()) {
            state.SkipWithError("step failed");
            return;
        }
        unheld = std::max(unheld, step.analysis.unheldCells);
        // Both solve the system with the springs on loose nodes, as the analysis solves it.
        SolverArrays direct = m.system;
        HoldLooseNodes(m, direct);
        start = Clock::now();
        if (cholesky.Solve(direct, EquationOrder(m, nodeOrder, direct.n)) !=
            SparseCholesky::Result::Solved) {
            state.SkipWithError("factorisation failed");
            return;
        }
        cholmodMs += MillisecondsSince(start);

        SolverArrays iterative = direct;
        std::fill(iterative.dispVector.begin(), iterative.dispVector.end(), 0.0);
        previous.Start(m, iterative.dispVector);
        const auto outcome =
            bench::SolveWithBoomerAmg(iterative, EquationDirections(m, iterative.n), settings);
        notConverged += outcome.converged ? 0 : 1;
        previous.Keep(m, iterative.dispVector);
        state.SetIterationTime(outcome.transferSeconds + outcome.setupSeconds +
                               outcome.solveSeconds);
        setupMs += 1000.0 * (outcome.transferSeconds + outcome.setupSeconds);
        solveMs += 1000.0 * outcome.solveSeconds;
        iterations += outcome.iterations;
        // Loose parts, held only by the springs, and parts held in one direction only leave
        // systems near singular, whose residual neither solver brings down (the analysis
        // flags those steps); the comparison takes the steps whose analysis is reliable.
        if (step.analysis.reliable()) {
            ++reliableSteps;
            cholmodResidual = std::max(cholmodResidual, TrueResidual(direct));
            worstResidual = std::max(worstResidual, TrueResidual(iterative));
            worstDifference =
                std::max(worstDifference,
                         RelativeDifference(iterative.dispVector, direct.dispVector, direct.n));
        }
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["equations"] = m.system.n;
    state.counters["step_ms"] = stepMs / steps;
    state.counters["cholmod_ms"] = cholmodMs / steps;
    state.counters["cholmod_residual_reliable"] = cholmodResidual;
    state.counters["amg_setup_ms"] = setupMs / steps;
    state.counters["amg_solve_ms"] = solveMs / steps;
    state.counters["amg_iterations"] = static_cast<double>(iterations) / steps;
    state.counters["amg_residual_reliable"] = worstResidual;
    state.counters["amg_vs_cholmod_reliable"] = worstDifference;
    state.counters["unheld_cells"] = unheld;
    state.counters["reliable_steps"] = reliableSteps;
    state.counters["amg_not_converged"] = notConverged;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// Args: cells a side, -log10 of the tolerance, strength threshold in hundredths, relaxation.
BENCHMARK(BM_AmgCantilever)
    ->ArgsProduct({{256}, {6, 8, 10}, {50, 70, 90}, {-1, 8}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AmgCantilever)
    ->ArgsProduct({{512}, {8, 10}, {70, 90}, {-1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AmgCantilever)
    ->ArgsProduct({{1024}, {8, 10}, {70}, {-1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CholmodCantilever)
    ->Arg(256)
    ->Arg(512)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CholmodCantilever)
    ->Arg(1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// 20 steps of a half MBB beam of 600 x 200 cells.
BENCHMARK(BM_HalfBeamSteps)
    ->Args({600, 8, 70, -1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace vost

// The library is built for MPI: one process, initialised here, owns every row.
int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    HYPRE_Init();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    HYPRE_Finalize();
    MPI_Finalize();
    return 0;
}
