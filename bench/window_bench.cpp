// The automatic run in the desktop window against the same steps without a window, on the
// example models. All start from the state after the FEA command and run the same steps.
// WindowSteps calls the window's step (rule, analysis, map, status text) without the event
// loop; WindowAutomaticRun runs it from the timer with the event loop and the repaints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <string>

#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/frmMain.h"

namespace {

constexpr int kSteps = 200;

std::string ExamplePath(const char* name) {
    return std::string(VOST_EXAMPLES) + "/" + name;
}

void BatchSteps(benchmark::State& state, const char* example) {
    vost::ModelState loaded;
    if (vost::ReadModelFile(loaded, ExamplePath(example))) {
        state.SkipWithError("example not readable");
        return;
    }
    vost::ActivateNodes(loaded);
    vost::RunAnalysisCommand(loaded);
    for (auto _ : state) {
        vost::ModelState model = loaded;
        vost::HistoryFile history;
        for (int i = 0; i < kSteps; ++i) {
            vost::RunOptimizationStep(model, history);
        }
        benchmark::DoNotOptimize(model.volume);
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void WindowAutomaticRun(benchmark::State& state, const char* example) {
    vost::frmMain window;
    window.show();
    QApplication::processEvents();
    vost::ModelState loaded;
    if (vost::ReadModelFile(loaded, ExamplePath(example))) {
        state.SkipWithError("example not readable");
        return;
    }
    for (auto _ : state) {
        window.model() = loaded;
        window.ModelFileRead();
        window.mnuStressAnalysis_Click();
        const int first = window.model().stepCount;
        window.StartAutomatic();
        while (window.model().stepCount - first < kSteps && window.model().autoRun) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        window.StopAutomatic(vost::frmMain::StopReport::Quiet);
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void WindowSteps(benchmark::State& state, const char* example) {
    vost::frmMain window;
    window.show();
    QApplication::processEvents();
    vost::ModelState loaded;
    if (vost::ReadModelFile(loaded, ExamplePath(example))) {
        state.SkipWithError("example not readable");
        return;
    }
    for (auto _ : state) {
        window.model() = loaded;
        window.ModelFileRead();
        window.mnuStressAnalysis_Click();
        for (int i = 0; i < kSteps; ++i) {
            window.Optimization();
        }
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(WindowSteps, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BatchSteps, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRun, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BatchSteps, Cantilever, "cantilever.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRun, Cantilever, "cantilever.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
