// Export speed for the largest mesh the 16-bit node numbers allow, 180 x 180 cells of 10 mm,
// with a hole in every 3 x 3 block (3600 holes: many loops), results in every cell.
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

const ModelState& Perforated() {
    static const ModelState model = [] {
        ModelState m;
        m.elementSize = 10;
        if (GenerateMesh(m, 1800, 1800)) {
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
        m.stressMax = 150;
        m.stressMin = 0.5;
        return m;
    }();
    return model;
}

void BM_TraceOutline(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TraceOutline(Perforated()));
    }
}
BENCHMARK(BM_TraceOutline)->Unit(benchmark::kMillisecond);

void BM_FormatVtu(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatVtu(Perforated()));
    }
}
BENCHMARK(BM_FormatVtu)->Unit(benchmark::kMillisecond);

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
