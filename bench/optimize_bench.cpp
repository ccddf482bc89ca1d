// One optimisation step (rule, active mesh, analysis) on cantilevers up to the largest that
// the 16-bit equation counter allows, and the potential rule alone.
#include <benchmark/benchmark.h>

#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "optimize/OptimizationStep.h"
#include "optimize/PotentialRule.h"

namespace vost {
namespace {

// cols x rows design cells of 10 mm, the left edge clamped, 1000 N down at the right edge.
// Target 0 keeps every stressed cell, so each step analyses the same structure.
ModelState Cantilever(int cols, int rows) {
    ModelState m;
    m.elementSize = 10;
    GenerateMesh(m, static_cast<Single>(cols * 10), static_cast<Single>(rows * 10));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            m.cellState(r, c) = cell::kDesign;
        }
    }
    for (int j = 1; j <= rows + 1; ++j) {
        const int n = (j - 1) * (cols + 1) + 1;
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
    }
    m.nodeLoad((rows / 2) * (cols + 1) + cols + 1, 2) = -1000;
    ActivateNodes(m);
    if (!RunAnalysisCommand(m).completed()) {
        m.rowCount = 0;  // reported below as an error
    }
    return m;
}

void Sizes(benchmark::internal::Benchmark* b) {
    // 178 x 89: 32040 equations, the largest 2:1 cantilever within dofCount + 10 <= 32767.
    for (auto [cols, rows] : {std::pair{40, 20}, {80, 40}, {160, 80}, {178, 89}}) {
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

}  // namespace
}  // namespace vost

BENCHMARK_MAIN();
