// The solvers for large systems, on square cantilevers beyond the ICCG's range and on a run
// of a half MBB beam: one analysis from nothing (order, symbolic and numeric factorisation,
// solve), one analysis that reuses what a previous one kept, and optimisation steps. The
// ICCG runs on the smallest size for comparison.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "BenchModels.h"
#include "fea/Analysis.h"
#include "fea/GridOrdering.h"
#include "fea/LinearSolver.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Report(benchmark::State& state, const ModelState& m, const AnalysisOutcome& outcome) {
    if (!outcome.completed() || !outcome.converged) {
        state.SkipWithError("analysis failed or did not converge");
        return;
    }
    state.counters["equations"] = m.dofCount;
    state.counters["iterations"] = outcome.iterations;
    state.counters["residual"] = outcome.residual;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// range(0): cells a side; range(1): 0 ICCG, 1 the direct solver (in parts as the size
// chooses them).
SolverKind KindOf(const benchmark::State& state) {
    return state.range(1) == 0 ? SolverKind::Iccg : SolverKind::Large;
}

void Choose(const benchmark::State& state, SolverContext& context) {
    context.requested = KindOf(state);
}

// Every iteration with a fresh context: nothing kept from an earlier analysis.
void BM_AnalysisFromNothing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ModelState m = bench::Cantilever(n, n);
    AnalysisOutcome outcome;
    for (auto _ : state) {
        auto context = std::make_unique<SolverContext>();
        Choose(state, *context);
        outcome = RunAnalysis(m, context.get());
        benchmark::DoNotOptimize(m.stressMax);
        // Handing back what the context kept (gigabytes of factors, on the largest grids) is
        // not part of the analysis: a program keeps its context for the next one.
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    Report(state, m, outcome);
}

// The context of a first analysis kept: the order and the symbolic factorisation are reused.
void BM_AnalysisReusingTheFactorPattern(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ModelState m = bench::Cantilever(n, n);
    SolverContext context;
    Choose(state, context);
    AnalysisOutcome outcome = RunAnalysis(m, &context);
    for (auto _ : state) {
        outcome = RunAnalysis(m, &context);
        benchmark::DoNotOptimize(m.stressMax);
    }
    Report(state, m, outcome);
    state.counters["reused"] = context.reusedAnalysis() ? 1 : 0;
    state.counters["factor_MB"] = context.factorEntries() * 8.0 / 1048576.0;
    state.counters["factor_GFlop"] = context.factorFlops() / 1e9;
}

// The FEA command, then optimisation steps with cells switching, as a run does: the time of
// one step, its structure changing from step to step.
void BM_OptimizationStepOfARun(benchmark::State& state, bool halfBeam) {
    const int n = static_cast<int>(state.range(0));
    const int rows = halfBeam ? n / 3 : n;
    ModelState m = halfBeam ? bench::HalfBeam(n, rows) : bench::Cantilever(n, n);
    if (!halfBeam) {
        m.stressTarget = 1;
    }
    AnalysisReuse reuse;
    reuse.SetEnabled(false);  // every step solves, also one that switched no cell
    Choose(state, reuse.solver());
    if (!RunAnalysisCommand(m, &reuse).completed()) {
        state.SkipWithError("analysis failed");
        return;
    }
    HistoryFile history;
    StepOutcome outcome;
    int changed = 0;
    for (auto _ : state) {
        outcome = RunOptimizationStep(m, history, &reuse);
        if (!outcome.completed()) {
            state.SkipWithError("step failed");
            return;
        }
        changed += outcome.changedCells;
    }
    state.counters["equations"] = m.dofCount;
    state.counters["changed_cells_per_step"] =
        static_cast<double>(changed) / static_cast<double>(state.iterations());
    state.counters["unheld_cells"] = outcome.analysis.unheldCells;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// The nested-dissection order of a grid's nodes: part of an analysis from nothing, kept for
// the analyses after it.
void BM_GridNodeOrder(benchmark::State& state) {
    const auto n = static_cast<Index>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(GridNodeOrder(n, n).data());
    }
}
BENCHMARK(BM_GridNodeOrder)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_AnalysisFromNothing)
    ->Args({256, 0})
    ->Args({256, 1})
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AnalysisReusingTheFactorPattern)
    ->Args({256, 1})
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_OptimizationStepOfARun, cantilever, false)
    ->Args({256, 1})
    ->Args({512, 1})
    ->Args({1024, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// 20 steps of a half MBB beam of 600 x 200 cells.
BENCHMARK_CAPTURE(BM_OptimizationStepOfARun, half_beam, true)
    ->Args({600, 1})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vost

BENCHMARK_MAIN();
