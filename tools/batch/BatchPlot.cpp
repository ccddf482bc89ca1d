/*
 * Makes the Qt application object and writes the run's convergence chart as a picture file. The
 * chart needs the application made with `widgets` set, so NewApplication comes before WritePlot.
 */
#include "BatchPlot.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include "chart/ConvergenceChart.h"
#include "model/FileReplacement.h"

namespace vost::batch {

std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv, bool widgets) {
    if (widgets) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool PlotAvailable() {
    return true;
}

std::optional<Phrase> WritePlot(const ConvergenceHistory& history, const std::string& path) {
    ConvergenceChart chart;
    chart.resize(800, 500);
    chart.Show(history.points());
    // The extension selects the picture format, in lower case so that "run.PNG" works like
    // "run.png".
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    const auto picture = chart.Picture(suffix);
    if (!picture) {
        return Phrase{MessageCode::ChartNotDrawn, {path}};
    }
    // The picture is complete in memory before the file is touched.
    const ReplaceResult result = ReplaceFileContents(path, picture->toStdString());
    if (result.failure) {
        return ReplaceFailureLine(path, result);
    }
    return std::nullopt;
}

}  // namespace vost::batch
