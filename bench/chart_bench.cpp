// The convergence chart at the sizes long runs give: a history file read into the chart
// window, the picture vost-batch --plot writes after a run that used up the step counter, and
// one refresh of a chart that already shows many points (what the chart window does every
// second of a run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "chart/ConvergenceChart.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "ui/MessageBox.h"
#include "ui/frmConvergence.h"

namespace {

// A point of a long run: stresses that fall and wobble, as an optimisation's do.
vost::ConvergencePoint RunPoint(int step) {
    vost::ConvergencePoint p;
    p.step = step;
    const double wobble = static_cast<double>((step * 7919) % 101) / 100.0;
    p.max = 40.0 + 200.0 / (1.0 + step * 0.01) + wobble;
    p.avg = 10.0 + 20.0 / (1.0 + step * 0.01) + wobble * 0.5;
    p.min = 0.5 + wobble * 0.1;
    p.volume = 1.0e6 / (1.0 + step * 0.001);
    p.reliable = step % 5000 != 17;
    p.runStart = step == -1;
    return p;
}

// Runs of `perRun` steps each after an analysis (step -1), `count` points in all.
std::vector<vost::ConvergencePoint> Runs(std::size_t count, int perRun) {
    std::vector<vost::ConvergencePoint> points;
    points.reserve(count);
    int step = -1;
    while (points.size() < count) {
        points.push_back(RunPoint(step));
        step = step + 1 >= perRun ? -1 : step + 1;
    }
    return points;
}

// A history file of `lines` data lines: runs that each use up the step counter.
std::string WriteHistory(const QTemporaryDir& dir, std::size_t lines) {
    const std::string path = dir.filePath(QStringLiteral("History.tmp")).toStdString();
    std::ofstream out(path, std::ios::binary);
    out << vost::kHistoryHeader << "\r\n";
    int step = 0;
    for (std::size_t k = 0; k < lines; ++k) {
        const vost::ConvergencePoint p = RunPoint(step);
        out << vost::HistoryLine(static_cast<vost::Integer>(step), p.max, p.avg, p.min) << "\r\n";
        step = step >= vost::kIntegerMax ? 0 : step + 1;
    }
    return path;
}

void OpenHistory(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = WriteHistory(dir, static_cast<std::size_t>(state.range(0)));
    const vost::ConvergenceHistory empty;
    for (auto _ : state) {
        vost::frmConvergence window(empty);
        window.show();
        if (!window.ShowHistoryFile(QString::fromStdString(path))) {
            state.SkipWithError("the history file was refused");
            return;
        }
        QApplication::processEvents();  // and painted once
    }
}

// What --plot does after a run of 32767 steps: the chart of the whole run, saved.
void PlotWholeRun(benchmark::State& state, const char* suffix) {
    QTemporaryDir dir;
    const auto points = Runs(vost::kIntegerMax + 1, vost::kIntegerMax);
    const QString path = dir.filePath(QStringLiteral("chart.") + QLatin1String(suffix));
    for (auto _ : state) {
        vost::ConvergenceChart chart;
        chart.resize(800, 500);
        chart.Show(points);
        if (chart.Save(path)) {
            state.SkipWithError("the chart was not saved");
            return;
        }
    }
}

// One refresh of the chart window during a run: the second's new points added to a chart
// that shows range(0) points, and the chart painted.
void RefreshLongRun(benchmark::State& state) {
    const auto shown = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kNew = 1000;
    auto points = Runs(shown + kNew * 64, vost::kIntegerMax);
    vost::ConvergenceChart chart;
    chart.resize(720, 440);
    chart.show();
    std::size_t upTo = shown;
    for (auto _ : state) {
        state.PauseTiming();
        if (upTo + kNew > points.size()) {
            upTo = shown;
        }
        std::vector<vost::ConvergencePoint> first(points.begin(),
                                                  points.begin() + static_cast<long>(upTo));
        chart.Show(first);
        QApplication::processEvents();
        std::vector<vost::ConvergencePoint> grown(points.begin(),
                                                  points.begin() + static_cast<long>(upTo + kNew));
        state.ResumeTiming();
        chart.Append(grown, upTo);
        chart.repaint();
        upTo += kNew;
    }
}

BENCHMARK(OpenHistory)->Arg(25000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlotWholeRun, Svg, "svg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlotWholeRun, Png, "png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RefreshLongRun)
    ->Arg(1000)
    ->Arg(30000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    vost::SetMessageHook([](QWidget*, const vost::Message& message) {
        std::fprintf(stderr, "message: %s: %s\n", message.title.c_str(), message.text.c_str());
        std::exit(1);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
