// What an undo entry costs in time: the snapshot after a change, taken against the previous
// one, on the largest mesh (180 x 180 cells) and on the largest cantilever that can be
// analysed. Its memory (the arrays it does not share) is reported as a counter.
#include <benchmark/benchmark.h>

#include "BenchModels.h"
#include "model/ModelSnapshot.h"
#include "optimize/OptimizationStep.h"

namespace {

using vost::ModelSnapshot;
using vost::ModelState;

// The largest mesh the 16-bit node numbers allow, every cell material.
ModelState LargestMesh() {
    return vost::bench::Cantilever(180, 180);
}

void Report(benchmark::State& state, const ModelSnapshot& after, const ModelSnapshot* before) {
    state.counters["entry_bytes"] = static_cast<double>(after.BytesBeyond(before));
}

// Nothing changed: the comparison alone, as after every command that changes nothing.
void SnapshotUnchanged(benchmark::State& state) {
    ModelState m = LargestMesh();
    const auto first = ModelSnapshot::Capture(m);
    std::shared_ptr<const ModelSnapshot> again;
    for (auto _ : state) {
        again = ModelSnapshot::Capture(m, first.get());
        benchmark::DoNotOptimize(again->SameAs(*first));
    }
    Report(state, *again, first.get());
}
BENCHMARK(SnapshotUnchanged)->Unit(benchmark::kMillisecond);

// One cell emptied (a cell rectangle of one cell).
void SnapshotCellEdit(benchmark::State& state) {
    ModelState m = LargestMesh();
    const auto first = ModelSnapshot::Capture(m);
    m.cellState(90, 90) = vost::cell::kEmpty;
    std::shared_ptr<const ModelSnapshot> edited;
    for (auto _ : state) {
        edited = ModelSnapshot::Capture(m, first.get());
        benchmark::DoNotOptimize(edited->SameAs(*first));
    }
    Report(state, *edited, first.get());
}
BENCHMARK(SnapshotCellEdit)->Unit(benchmark::kMillisecond);

// The whole model without a previous snapshot: a domain setup or a file read.
void SnapshotWhole(benchmark::State& state) {
    ModelState m = LargestMesh();
    std::shared_ptr<const ModelSnapshot> whole;
    for (auto _ : state) {
        whole = ModelSnapshot::Capture(m);
        benchmark::DoNotOptimize(whole.get());
    }
    Report(state, *whole, nullptr);
}
BENCHMARK(SnapshotWhole)->Unit(benchmark::kMillisecond);

// The FEA command on the largest cantilever that can be analysed.
void SnapshotAnalysis(benchmark::State& state) {
    ModelState m = vost::bench::Cantilever(vost::bench::kLargestCols, vost::bench::kLargestRows);
    const auto before = ModelSnapshot::Capture(m);
    if (vost::RunAnalysisCommand(m).message()) {
        state.SkipWithError("the analysis failed");
        return;
    }
    std::shared_ptr<const ModelSnapshot> analysed;
    for (auto _ : state) {
        analysed = ModelSnapshot::Capture(m, before.get());
        benchmark::DoNotOptimize(analysed.get());
    }
    Report(state, *analysed, before.get());
}
BENCHMARK(SnapshotAnalysis)->Unit(benchmark::kMillisecond);

// Putting a whole snapshot back (an undo of a domain setup or a file read).
void RestoreWhole(benchmark::State& state) {
    ModelState m = LargestMesh();
    const auto whole = ModelSnapshot::Capture(m);
    for (auto _ : state) {
        whole->RestoreInto(m);
        benchmark::DoNotOptimize(m.cellState.data());
    }
}
BENCHMARK(RestoreWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
