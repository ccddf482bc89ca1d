#include "BatchPlot.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "ui/ConvergenceChart.h"

namespace vost::batch {

std::unique_ptr<QCoreApplication> GuiApplication(bool needed, bool widgets) {
    if (!needed || QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "vost-batch";
    static char* argv[] = {name, nullptr};
    if (widgets) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::optional<std::string> WritePlot(const ConvergenceHistory& history, const std::string& path) {
    ConvergenceChart chart;
    chart.resize(800, 500);
    chart.Show(history.points());
    if (auto failure = chart.Save(QString::fromStdString(path))) {
        return failure->text;
    }
    return std::nullopt;
}

}  // namespace vost::batch
