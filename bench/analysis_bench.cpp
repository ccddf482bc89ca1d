// Speed and memory of one analysis on full rectangular cantilevers, up to the largest that
// the 16-bit counters allow, and of the matrix product that dominates each iteration.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "BenchModels.h"
#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "fea/ConjugateGradient.h"
#include "fea/LooseParts.h"
#include "fea/MatrixProducts.h"
#include "model/DomainSetup.h"

namespace {

using namespace vost;

using bench::Cantilever;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Wall time of one benchmark iteration divided by `count`, in microseconds.
benchmark::Counter MicrosecondsPer(int count) {
    return benchmark::Counter(
        static_cast<double>(count) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The cantilever of the benchmark's size, analysed once so that the system arrays are filled.
bool AnalysedCantilever(benchmark::State& state, ModelState& model) {
    model = Cantilever(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!RunAnalysis(model).completed()) {
        state.SkipWithError("analysis failed");
        return false;
    }
    return true;
}

void BM_RunAnalysis(benchmark::State& state) {
    const int cols = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    ModelState model = Cantilever(cols, rows);
    AnalysisOutcome outcome;
    for (auto _ : state) {
        outcome = RunAnalysis(model);
        benchmark::DoNotOptimize(model.stressMax);
    }
    if (!outcome.completed() || !outcome.converged) {
        state.SkipWithError("analysis failed or did not converge");
        return;
    }
    state.counters["equations"] = model.dofCount;
    state.counters["iccg_iterations"] = outcome.iterations;
    state.counters["us_per_iccg_iteration"] = MicrosecondsPer(outcome.iterations);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// The iteration alone, on the factor the analysis left: time per iteration, to set against
// one MultiplyMatrix.
void BM_PreconditionedCG(benchmark::State& state) {
    ModelState model;
    if (!AnalysedCantilever(state, model)) {
        return;
    }
    SolverArrays& system = model.system;
    SolverOutcome outcome;
    for (auto _ : state) {
        std::fill(system.dispVector.begin(), system.dispVector.end(), 0.0);
        outcome = PreconditionedCG(system, kSolverTolerance);
        benchmark::DoNotOptimize(system.dispVector.data());
    }
    state.counters["iccg_iterations"] = outcome.iterations;
    state.counters["us_per_iccg_iteration"] = MicrosecondsPer(outcome.iterations);
}

void BM_MultiplyMatrix(benchmark::State& state) {
    ModelState model;
    if (!AnalysedCantilever(state, model)) {
        return;
    }
    const SolverArrays& system = model.system;
    std::vector<Double> x(system.dispVector);
    std::vector<Double> y(x.size());
    for (auto _ : state) {
        MultiplyMatrix(system, x.data(), y.data());
        benchmark::ClobberMemory();
    }
    state.counters["equations"] = system.n;
}

void BM_ApplyPreconditioner(benchmark::State& state) {
    ModelState model;
    if (!AnalysedCantilever(state, model)) {
        return;
    }
    const SolverArrays& system = model.system;
    std::vector<Double> r(system.residual);  // a residual of the last iteration
    std::vector<Double> z(r.size());
    for (auto _ : state) {
        ApplyPreconditioner(system, r.data(), z.data());
        benchmark::ClobberMemory();
    }
}

// The two checks every analysis adds after its solve, each to set against BM_RunAnalysis:
// the true residual (one more matrix product and two vector passes) and the loose-part
// search (a flood over the cells).
void BM_TrueRelativeResidual(benchmark::State& state) {
    ModelState model;
    if (!AnalysedCantilever(state, model)) {
        return;
    }
    std::vector<Double> work;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TrueRelativeResidual(model.system, work));
    }
}

void BM_FindUnheldCells(benchmark::State& state) {
    ModelState model;
    if (!AnalysedCantilever(state, model)) {
        return;
    }
    for (auto _ : state) {
        const UnheldCells unheld = FindUnheldCells(model);
        benchmark::DoNotOptimize(unheld.count);
    }
}

// The largest 2:1 cantilever within the limits: 179 x 90 cells, 16380 nodes, 32578 equations.
#define VOST_SIZES                                         \
    Args({40, 20})->Args({80, 40})->Args({160, 80})->Args( \
        {bench::kLargestCols, bench::kLargestRows})

BENCHMARK(BM_RunAnalysis)->VOST_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreconditionedCG)->VOST_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyMatrix)->VOST_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyPreconditioner)->VOST_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrueRelativeResidual)->VOST_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindUnheldCells)->VOST_SIZES->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
