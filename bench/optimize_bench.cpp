// One optimisation step (rule, active mesh, analysis) on cantilevers up to the largest that
// the 16-bit equation counter allows, and the potential rule alone.
#include <benchmark/benchmark.h>

#include "BenchModels.h"
#include "optimize/OptimizationStep.h"
#include "optimize/PotentialRule.h"

namespace vost {
namespace {

// The cantilever after the FEA command. Target 0 keeps every stressed cell, so each step
// analyses the same structure.
ModelState Cantilever(int cols, int rows) {
    ModelState m = bench::Cantilever(cols, rows);
    if (m.rowCount == 0 || !RunAnalysisCommand(m).completed()) {
        m.rowCount = 0;  // reported below as an error
    }
    return m;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (auto [cols, rows] :
         {std::pair{40, 20}, {80, 40}, {160, 80}, {bench::kLargestCols, bench::kLargestRows}}) {
        b->Args({cols, rows});
    }
}

void BM_OptimizationStep(benchmark::State& state) {
    ModelState m = Cantilever(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (m.rowCount == 0) {
        state.SkipWithError("analysis failed");
        return;
    }
    HistoryFile history;
    for (auto _ : state) {
        m.stepCount = 0;
        const auto outcome = RunOptimizationStep(m, history);
        if (!outcome.completed()) {
            state.SkipWithError("step failed");
            break;
        }
        benchmark::DoNotOptimize(m.volume);
    }
    state.counters["equations"] = m.dofCount;
}
BENCHMARK(BM_OptimizationStep)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_UpdatePotential(benchmark::State& state) {
    ModelState m = Cantilever(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (m.rowCount == 0) {
        state.SkipWithError("analysis failed");
        return;
    }
    for (auto _ : state) {
        UpdatePotential(m);
        benchmark::DoNotOptimize(m.cellPotential.data());
    }
    state.counters["cells"] = m.elementCount;
}
BENCHMARK(BM_UpdatePotential)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// 10 000 steps on a cantilever whose cells never change (target 0 keeps every cell), with the
// kept analysis reused (argument 1) and with every step solved (argument 0).
void BM_UnchangedSteps(benchmark::State& state) {
    constexpr int kSteps = 10000;
    const ModelState start = bench::Cantilever(40, 20);
    for (auto _ : state) {
        ModelState m = start;
        AnalysisReuse reuse;
        reuse.SetEnabled(state.range(0) == 1);
        HistoryFile history;
        if (!RunAnalysisCommand(m, &reuse).completed()) {
            state.SkipWithError("analysis failed");
            break;
        }
        for (int k = 0; k < kSteps; ++k) {
            if (!RunOptimizationStep(m, history, &reuse).completed()) {
                state.SkipWithError("step failed");
                break;
            }
        }
        benchmark::DoNotOptimize(m.volume);
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnchangedSteps)
    ->ArgName("reuse")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace vost

BENCHMARK_MAIN();
