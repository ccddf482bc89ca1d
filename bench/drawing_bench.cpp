// Redraw speed on the first layout's canvas (442 x 372 pixels) for the largest mesh that the
// 16-bit node numbers allow: 180 x 180 cells, 181 x 181 nodes, every cell a design cell,
// the left edge held, a few loads.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>

#include "image/QImageSurface.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"
#include "view/ContourMaps.h"
#include "view/FitView.h"
#include "view/ModelDrawing.h"
#include "view/ViewGeometry.h"

namespace vost {
namespace {

// Every cell a design cell, the left edge held in x and y.
void HoldLeftEdge(ModelState& m) {
    m.cellState.fill(cell::kDesign);
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        const int n = NodeOfGridPoint(m.colCount, j, 1);
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
    }
}

ModelState LargestModel(DrawingSurface& canvas) {
    ModelState m;
    m.elementSize = 10;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    RefreshView(m, canvas, layout.canvasWidth, layout.canvasHeight);
    m.domainXMin = -900;
    m.domainYMin = -900;
    if (GenerateMesh(m, 900, 900)) {
        std::abort();
    }
    HoldLeftEdge(m);
    m.nodeLoad(m.colCount + 1, 2) = -1000;
    m.nodeLoad(m.nodeCount, 1) = 500;
    m.nodeLoad((m.colCount + 1) * 91, 2) = -250;
    // a smooth stress field with its extremes in the corners
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellStress(r, c) = 100.0 * std::abs(std::sin(r * 0.05)) + 0.5 * c;
        }
    }
    m.stressMin = 0.5;
    m.stressMax = 190;
    return m;
}

void BM_DrawCanvas(benchmark::State& state) {
    QImageSurface canvas(442, 372);
    ModelState m = LargestModel(canvas);
    for (auto _ : state) {
        auto failure = DrawCanvas(m, canvas);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawCanvas)->Unit(benchmark::kMillisecond);

void BM_DrawStressMap(benchmark::State& state) {
    QImageSurface canvas(442, 372);
    QImageSurface colorBar(97, 372);
    ModelState m = LargestModel(canvas);
    for (auto _ : state) {
        auto failure = DrawStressMap(m, canvas, colorBar, m.stressMax, m.stressMin, m.cellStress);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawStressMap)->Unit(benchmark::kMillisecond);

// The colour bar with its caption and 16 level labels: drawn again by every map.
void BM_DrawColorBarWithLevels(benchmark::State& state) {
    QImageSurface colorBar(97, 372);
    ModelState m;
    Array2<Double> stress(0, 2, 0, 2);
    for (auto _ : state) {
        // No cells: the map draws the cleared canvas, the bar and its labels.
        auto failure = DrawStressMap(m, colorBar, colorBar, 190.0, 0.5, stress);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(colorBar.image().constBits());
    }
}
BENCHMARK(BM_DrawColorBarWithLevels)->Unit(benchmark::kMicrosecond);

// Meshes past 16-bit node numbers, cells x cells of 10 mm, fitted to the first layout's canvas:
// cells under a pixel, drawn one pixel per cell.
ModelState FittedLargeModel(int cells, DrawingSurface& canvas) {
    ModelState m;
    m.elementSize = 10;
    if (GenerateMesh(m, static_cast<Single>(cells) * 10, static_cast<Single>(cells) * 10)) {
        std::abort();
    }
    HoldLeftEdge(m);
    m.nodeLoad((m.colCount + 1) * (m.rowCount / 2 + 1), 2) = -1000;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellStress(r, c) = 100.0 * std::abs(std::sin(r * 0.01)) + 0.05 * c;
        }
    }
    m.stressMin = 0;
    m.stressMax = 100.0 + 0.05 * cells;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    const auto fitted = FitDomain(m, layout.canvasWidth, layout.canvasHeight);
    m.areaWidth = fitted->areaWidth;
    m.originRatioX = fitted->originRatioX;
    m.originRatioY = fitted->originRatioY;
    RefreshView(m, canvas, layout.canvasWidth, layout.canvasHeight);
    return m;
}

void BM_DrawCanvasLarge(benchmark::State& state) {
    QImageSurface canvas(442, 372);
    ModelState m = FittedLargeModel(static_cast<int>(state.range(0)), canvas);
    for (auto _ : state) {
        auto failure = DrawCanvas(m, canvas);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawCanvasLarge)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DrawStressMapLarge(benchmark::State& state) {
    QImageSurface canvas(442, 372);
    QImageSurface colorBar(97, 372);
    ModelState m = FittedLargeModel(static_cast<int>(state.range(0)), canvas);
    for (auto _ : state) {
        auto failure = DrawStressMap(m, canvas, colorBar, m.stressMax, m.stressMin, m.cellStress);
        benchmark::DoNotOptimize(failure);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawStressMapLarge)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vost

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);  // the colour bar labels need fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
