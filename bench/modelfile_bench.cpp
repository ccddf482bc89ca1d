// Writing and reading the largest model file: 180 x 180 cells, 32761 nodes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "model/DomainSetup.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

ModelState Largest() {
    ModelState m;
    m.elementSize = 7.5F;  // coordinates that need more digits than whole numbers
    GenerateMesh(m, 180 * 7.5F, 180 * 7.5F);
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellState(r, c) = (r + c) % 7 == 0 ? cell::kNonDesign : cell::kDesign;
        }
    }
    for (int n = 1; n <= m.nodeCount; n += 181) {
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
        m.nodeLoad(n, 2) = -1.0 / 3.0;
    }
    return m;
}

std::string FilePath() {
    return (std::filesystem::temp_directory_path() /
            ("vost-bench-" + std::to_string(::getpid()) + ".model"))
        .string();
}

void BM_WriteModelFile(benchmark::State& state) {
    const ModelState m = Largest();
    const std::string path = FilePath();
    for (auto _ : state) {
        if (WriteModelFile(m, path)) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond);

void BM_ReadModelFile(benchmark::State& state) {
    const std::string path = FilePath();
    WriteModelFile(Largest(), path);
    ModelState m;
    for (auto _ : state) {
        if (ReadModelFile(m, path)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(m.nodeXY.data());
    }
    state.counters["nodes"] = m.nodeCount;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vost

BENCHMARK_MAIN();
