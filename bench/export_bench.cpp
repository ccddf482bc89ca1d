// Export speed for the largest mesh the 16-bit node numbers allow, 180 x 180 cells of 10 mm,
// with a hole in every 3 x 3 block (3600 holes: many loops), results in every cell; and for
// a million cells, the outline and the .vtu.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "export/DxfFile.h"
#include "export/Outline.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"
#include "image/MapSvg.h"
#include "image/QImageSurface.h"
#include "model/DomainSetup.h"
#include "view/ViewGeometry.h"

namespace vost {
namespace {

// A square domain of side mm in cells of elementSize mm, every third cell of every third
// row a hole, with made-up results in every cell and node.
ModelState PerforatedResults(Single side, Single elementSize, Double stressMax) {
    ModelState m;
    m.elementSize = elementSize;
    if (GenerateMesh(m, side, side)) {
        std::abort();
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellState(r, c) = r % 3 == 2 && c % 3 == 2 ? cell::kEmpty : cell::kDesign;
            m.cellStress(r, c) = r * 0.5 + c / 3.0;
            m.cellPotential(r, c) = r - c * 0.25;
        }
    }
    for (int n = 1; n <= m.nodeCount; ++n) {
        m.nodeDisp(n, 1) = n * 1e-6;
        m.nodeDisp(n, 2) = -n * 3e-7;
    }
    m.stressMax = stressMax;
    m.stressMin = 0.5;
    return m;
}

const ModelState& Perforated() {
    static const ModelState model = PerforatedResults(1800, 10, 150);
    return model;
}

// A million cells, 1000 x 1000 of 1 mm, with two holes meeting at a corner in every 4 x 4
// block: 125 000 holes and as many pinch points. Only the cell states and the node
// coordinates, which is what the outline reads; no mesh generation, so the node count is
// not bound by the node numbers' type.
const ModelState& MillionCells() {
    static const ModelState model = [] {
        constexpr int kSide = 1000;
        ModelState m;
        m.elementSize = 1;
        m.rowCount = kSide;
        m.colCount = kSide;
        m.domainXMax = kSide;
        m.domainYMax = kSide;
        m.cellState.resize(1, kSide, 1, kSide);
        for (int r = 1; r <= kSide; ++r) {
            for (int c = 1; c <= kSide; ++c) {
                const bool hole = (r % 4 == 1 && c % 4 == 1) || (r % 4 == 2 && c % 4 == 2);
                m.cellState(r, c) = hole ? cell::kEmpty : cell::kDesign;
            }
        }
        m.nodeXY.resize(0, (kSide + 1) * (kSide + 1), 1, 2);
        for (int j = 0; j <= kSide; ++j) {
            for (int i = 0; i <= kSide; ++i) {
                m.nodeXY(j * (kSide + 1) + i + 1, 1) = i;
                m.nodeXY(j * (kSide + 1) + i + 1, 2) = j;
            }
        }
        return m;
    }();
    return model;
}

// The largest domain, 1024 x 1024 cells of 1 mm with results in every cell and node, and
// the perforation of Perforated(): what a .vtu of a million cells holds.
const ModelState& MillionCellResults() {
    static const ModelState model = PerforatedResults(1024, 1, 600);
    return model;
}

void BM_TraceOutline(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TraceOutline(Perforated()));
    }
}
BENCHMARK(BM_TraceOutline)->Unit(benchmark::kMillisecond);

void BM_TraceOutlineMillionCells(benchmark::State& state) {
    std::size_t rings = 0;
    for (auto _ : state) {
        const Outline outline = TraceOutline(MillionCells());
        rings = outline.loops.size();
        benchmark::DoNotOptimize(outline);
    }
    state.counters["rings"] = static_cast<double>(rings);
}
BENCHMARK(BM_TraceOutlineMillionCells)->Unit(benchmark::kMillisecond);

// Compressed binary (the default) and text.
void BM_FormatVtu(benchmark::State& state) {
    const VtuEncoding encoding = state.range(0) ? VtuEncoding::kAscii : VtuEncoding::kCompressed;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = FormatVtu(Perforated(), {encoding, 0});
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormatVtu)->ArgName("ascii")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FormatVtuMillionCells(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = FormatVtu(MillionCellResults());
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormatVtuMillionCells)->Unit(benchmark::kMillisecond);

void BM_FormatDxf(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDxf(TraceOutline(Perforated()), Perforated()));
    }
}
BENCHMARK(BM_FormatDxf)->Unit(benchmark::kMillisecond);

void BM_FormatSvgOutline(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatSvgOutline(TraceOutline(Perforated()), Perforated()));
    }
}
BENCHMARK(BM_FormatSvgOutline)->Unit(benchmark::kMillisecond);

// The stress map with its colour bar on the first layout (442 + 97 x 372 pixels).
void BM_FormatMapSvg(benchmark::State& state) {
    ModelState m = Perforated();
    m.areaWidth = 2000;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    QImageSurface sizing(1, 1);
    RefreshView(m, sizing, layout.canvasWidth, layout.canvasHeight);
    std::string svg;
    for (auto _ : state) {
        if (FormatMapSvg(m, 1, {442, 372, 97}, svg)) {
            state.SkipWithError("the map was refused");
        }
        benchmark::DoNotOptimize(svg);
    }
    state.counters["bytes"] = static_cast<double>(svg.size());
}
BENCHMARK(BM_FormatMapSvg)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vost

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
