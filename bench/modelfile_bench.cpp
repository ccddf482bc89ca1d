// Writing and reading model files: 180 x 180 cells (32761 nodes, the most that 16-bit node
// numbers allow) and 1024 x 1024 cells (1 050 625 nodes, the largest domain). The argument is
// the side in cells.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "model/DomainSetup.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

// Times writing a model file and reading one back. Both benchmarks build their square model
// outside the timed loop and use the one path that FilePath gives for this process. Each removes
// the file after its loop, so the next size starts without it. A true result from the write or
// read call means failure and ends the loop with an error.
ModelState Square(int side) {
    ModelState m;
    m.elementSize = 7.5F;  // coordinates that need more digits than whole numbers
    const Single width = static_cast<Single>(side) * 7.5F;
    if (GenerateMesh(m, width, width)) {
        std::abort();
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellState(r, c) = (r + c) % 7 == 0 ? cell::kNonDesign : cell::kDesign;
        }
    }
    // A row holds side + 1 nodes, so this stride visits the first node of each: 1, 182, 363 and so
    // on for side 180. The load of -1/3 has no finite decimal form.
    for (int n = 1; n <= m.nodeCount; n += side + 1) {
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
        m.nodeLoad(n, 2) = -1.0 / 3.0;
    }
    return m;
}

// The process id keeps benchmark processes running at the same time from using each other's file.
std::string FilePath() {
    return (std::filesystem::temp_directory_path() /
            ("vost-bench-" + std::to_string(::getpid()) + ".model"))
        .string();
}

void BM_WriteModelFile(benchmark::State& state) {
    const ModelState m = Square(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_WriteModelFile)->ArgName("side")->Arg(180)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_ReadModelFile(benchmark::State& state) {
    const std::string path = FilePath();
    WriteModelFile(Square(static_cast<int>(state.range(0))), path);
    // Declared outside the loop, so every read after the first goes into a model that is already
    // filled.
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
BENCHMARK(BM_ReadModelFile)->ArgName("side")->Arg(180)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vost

BENCHMARK_MAIN();
