// The automatic run in the desktop window against the same steps without a window, on the
// example models. All start from the state after the FEA command and run the same steps.
// WindowSteps calls the window's step (rule, analysis, map, status text) without the event
// loop; WindowAutomaticRun runs it from the timer with the event loop and the repaints.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchModels.h"
#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "model/ModelFile.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/MessageBox.h"
#include "ui/RecentFiles.h"
#include "ui/frmMain.h"

namespace {

constexpr int kSteps = 200;

// Steps of a run on the models past 16-bit node numbers: the half beam's take a second or so;
// the cantilever's, which switch no cell in their first steps and reuse the analysis, a few
// milliseconds, so that the window's share shows.
constexpr int kLargeSteps = 10;
constexpr int kQuickLargeSteps = 30;

// An example file, "cantilever80x40" (the cantilever of the analysis benchmarks),
// "cantilever256x256" or "halfbeam600x200" (the half MBB beam of the large-model benchmarks).
bool LoadModel(vost::ModelState& model, const std::string& name) {
    if (name == "cantilever80x40" || name == "cantilever256x256") {
        model = name == "cantilever80x40" ? vost::bench::Cantilever(80, 40)
                                          : vost::bench::Cantilever(256, 256);
        model.stressTarget = 5;
        return model.rowCount > 0;
    }
    if (name == "halfbeam600x200") {
        model = vost::bench::HalfBeam(600, 200);
        return model.rowCount > 0;
    }
    return !vost::ReadModelFile(model, std::string(VOST_EXAMPLES) + "/" + name);
}

int StepsOf(const std::string& name) {
    if (name == "cantilever256x256") {
        return kQuickLargeSteps;
    }
    return name == "halfbeam600x200" ? kLargeSteps : kSteps;
}

bool IsLarge(const std::string& name) {
    return name == "cantilever256x256" || name == "halfbeam600x200";
}

void CountSteps(benchmark::State& state, int steps = kSteps) {
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BatchSteps(benchmark::State& state, const char* example) {
    vost::ModelState loaded;
    if (!LoadModel(loaded, example)) {
        state.SkipWithError("example not readable");
        return;
    }
    vost::ActivateNodes(loaded);
    vost::RunAnalysisCommand(loaded);
    for (auto _ : state) {
        // As the window's runs, only the steps are timed: the copy and the analysis that the
        // run starts from are not.
        state.PauseTiming();
        vost::ModelState model = loaded;
        vost::HistoryFile history;
        // As vost-batch runs: the analysis kept, and reused by steps that switch no cell.
        vost::AnalysisReuse reuse;
        reuse.Keep(model, vost::RunAnalysis(model));
        state.ResumeTiming();
        for (int i = 0; i < StepsOf(example); ++i) {
            vost::RunOptimizationStep(model, history, &reuse);
        }
        benchmark::DoNotOptimize(model.volume);
    }
    CountSteps(state, StepsOf(example));
}

// A main window on the screen, laid out as at its first showing.
struct ShownWindow {
    ShownWindow() {
        window.show();
        QApplication::processEvents();
    }
    vost::frmMain window;
};

// StepsOf(example) steps in the window from the state after opening `example` and the FEA
// command, run by `steps`.
void WindowRun(benchmark::State& state, const char* example,
               int (*steps)(vost::frmMain&, int count), bool chartOpen = false) {
    ShownWindow shown;
    vost::frmMain& window = shown.window;
    if (chartOpen) {
        window.mnuConvergenceChart_Click();
        QApplication::processEvents();
    }
    vost::ModelState loaded;
    if (!LoadModel(loaded, example)) {
        state.SkipWithError("example not readable");
        return;
    }
    int done = 0;
    for (auto _ : state) {
        // The step rate is that of the steps: reading the model (with its recent-files entry)
        // and the FEA command are not timed, as BatchSteps times only its steps.
        state.PauseTiming();
        window.model() = loaded;
        window.ModelFileRead();
        if (IsLarge(example)) {
            window.mnuFit_Click();  // a large mesh is seen whole, as its user would look at it
        }
        window.mnuStressAnalysis_Click();
        QApplication::processEvents();
        state.ResumeTiming();
        done += steps(window, StepsOf(example));
    }
    // A run that ended early (a stopping rule, a failed step) counts the steps it made.
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

int FromTheTimer(vost::frmMain& window, int count) {
    const int first = window.model().stepCount;
    window.StartAutomatic();
    while (window.model().stepCount - first < count && window.model().autoRun) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    window.StopAutomatic(vost::frmMain::StopReport::Quiet);
    return window.model().stepCount - first;
}

int OneByOne(vost::frmMain& window, int count) {
    const int first = window.model().stepCount;
    for (int i = 0; i < count; ++i) {
        window.Optimization();
    }
    return window.model().stepCount - first;
}

void WindowAutomaticRun(benchmark::State& state, const char* example) {
    WindowRun(state, example, FromTheTimer);
}

// The same with the convergence chart window open from the start, taking the points as they
// come.
void WindowAutomaticRunChartOpen(benchmark::State& state, const char* example) {
    WindowRun(state, example, FromTheTimer, true);
}

// A long run from the timer, as the user starts it from the run control: kLongRun steps with
// the chart window closed or open. Every 1000 steps an event is posted, as a click on Stop
// would be; the longest it waited for the event loop is the Stop latency.
constexpr int kLongRun = 30000;

void WindowLongRun(benchmark::State& state, const char* example, bool chartOpen) {
    ShownWindow shown;
    vost::frmMain& window = shown.window;
    if (chartOpen) {
        window.mnuConvergenceChart_Click();
        QApplication::processEvents();
    }
    vost::ModelState loaded;
    if (!LoadModel(loaded, example)) {
        state.SkipWithError("example not readable");
        return;
    }
    double longestWait = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.model() = loaded;
        window.ModelFileRead();
        window.mnuStressAnalysis_Click();
        QApplication::processEvents();
        state.ResumeTiming();
        const int first = window.model().stepCount;
        int nextProbe = first;
        QElapsedTimer posted;
        bool waiting = false;
        window.StartAutomatic();
        while (window.model().stepCount - first < kLongRun && window.model().autoRun) {
            if (!waiting && window.model().stepCount >= nextProbe) {
                nextProbe += 1000;
                waiting = true;
                posted.start();
                QTimer::singleShot(0, &window, [&] {
                    longestWait = std::max(longestWait, static_cast<double>(posted.nsecsElapsed()));
                    waiting = false;
                });
            }
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        window.StopAutomatic(vost::frmMain::StopReport::Quiet);
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(kLongRun) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["stop_wait_ms"] = longestWait / 1e6;
}

void WindowSteps(benchmark::State& state, const char* example) {
    WindowRun(state, example, OneByOne);
}

// The FEA command in the window (analysis, reset, stress map, status text) and a full redraw,
// on the largest model the equation counter allows.
void ShowLargestModel(vost::frmMain& window) {
    window.model() = vost::bench::Cantilever(vost::bench::kLargestCols, vost::bench::kLargestRows);
    window.RefreshView();  // the view fields of a new record come from the window's layout
    window.DrawCanvas();
}

void WindowAnalysisCommand(benchmark::State& state) {
    ShownWindow shown;
    ShowLargestModel(shown.window);
    for (auto _ : state) {
        shown.window.mnuStressAnalysis_Click();
        QApplication::processEvents();
    }
    if (shown.window.model().dofCount == 0) {
        state.SkipWithError("the analysis failed");
    }
}

void WindowRedraw(benchmark::State& state) {
    ShownWindow shown;
    ShowLargestModel(shown.window);
    for (auto _ : state) {
        shown.window.DrawCanvas();
        QApplication::processEvents();
    }
}

// The FEA command on a cantilever past 16-bit node numbers (512 x 512 cells: 526 338
// equations, the large solver) in the window: analysis, stress map one pixel per cell, colour
// scale, status text and repaint. AnalysisCommandAlone is the same command without the window,
// and WindowStressMapLarge the map and its repaint alone: what the window adds.
vost::ModelState LargeCantilever(const benchmark::State& state) {
    const auto cells = static_cast<int>(state.range(0));
    return vost::bench::Cantilever(cells, cells);
}

void WindowAnalysisCommandLarge(benchmark::State& state) {
    ShownWindow shown;
    shown.window.model() = LargeCantilever(state);
    shown.window.ModelFileRead();
    shown.window.mnuFit_Click();
    // Triggered as from the menu: the undo entry that follows the command is timed too.
    QAction* command = shown.window.findChild<QAction*>(QStringLiteral("mnuStressAnalysis"));
    for (auto _ : state) {
        command->trigger();
        QApplication::processEvents();
    }
    if (shown.window.model().dofCount == 0) {
        state.SkipWithError("the analysis failed");
    }
}

void AnalysisCommandAlone(benchmark::State& state) {
    vost::ModelState model = LargeCantilever(state);
    vost::AnalysisReuse reuse;
    for (auto _ : state) {
        const auto outcome = vost::RunAnalysisCommand(model, &reuse);
        benchmark::DoNotOptimize(outcome.analysis.completed());
    }
}

void WindowStressMapLarge(benchmark::State& state) {
    ShownWindow shown;
    shown.window.model() = LargeCantilever(state);
    shown.window.ModelFileRead();
    shown.window.mnuFit_Click();
    shown.window.mnuStressAnalysis_Click();
    QApplication::processEvents();
    for (auto _ : state) {
        shown.window.DrawStressMap();
        shown.window.repaint();
    }
}

void WindowRedrawLarge(benchmark::State& state) {
    ShownWindow shown;
    shown.window.model() = LargeCantilever(state);
    shown.window.ModelFileRead();
    shown.window.mnuFit_Click();
    for (auto _ : state) {
        shown.window.DrawCanvas();
        shown.window.repaint();
    }
}

BENCHMARK(WindowAnalysisCommandLarge)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(AnalysisCommandAlone)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(WindowStressMapLarge)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(WindowRedrawLarge)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// A run of the window against the same steps in batch: single runs of a fraction of a second
// vary with the machine as much as the two differ, so each is repeated and the medians
// compared.
constexpr int kRunRepetitions = 7;
BENCHMARK_CAPTURE(BatchSteps, Cantilever256x256, "cantilever256x256")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRunRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(WindowAutomaticRun, Cantilever256x256, "cantilever256x256")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRunRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BatchSteps, HalfBeam600x200, "halfbeam600x200")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRunRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(WindowAutomaticRun, HalfBeam600x200, "halfbeam600x200")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kRunRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(WindowLongRun, PlateWithHoleChartClosed, "plate-with-hole.model", false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(WindowLongRun, PlateWithHoleChartOpen, "plate-with-hole.model", true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(WindowAnalysisCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(WindowSteps, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BatchSteps, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRun, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRunChartOpen, PlateWithHole, "plate-with-hole.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowSteps, Cantilever80x40, "cantilever80x40")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BatchSteps, Cantilever80x40, "cantilever80x40")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRun, Cantilever80x40, "cantilever80x40")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BatchSteps, Cantilever, "cantilever.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRun, Cantilever, "cantilever.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(WindowAutomaticRunChartOpen, Cantilever, "cantilever.model")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The recent files that the window keeps go to a folder of the benchmark's own.
    QTemporaryDir settings;
    vost::RecentFiles::SetSettingsFile(settings.filePath(QStringLiteral("recent.ini")));
    // A message box would wait for a click for ever: report the message and fail instead.
    vost::SetMessageHook([](QWidget*, const vost::Message& message) {
        std::fprintf(stderr, "message: %s: %s\n", message.title.c_str(), message.text.c_str());
        std::exit(1);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
