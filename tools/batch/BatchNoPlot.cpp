// The pictures of a vost-batch built without Qt Widgets (VOST_GUI=OFF): QtGui's application
// object for the maps, and no chart; the options refuse --plot before the run.
#include <QGuiApplication>
#include <cstdlib>

#include "BatchPlot.h"

namespace vost::batch {

std::unique_ptr<QCoreApplication> GuiApplication(bool needed, bool /*widgets*/) {
    if (!needed || QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "vost-batch";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool PlotAvailable() {
    return false;
}

std::optional<Phrase> WritePlot(const ConvergenceHistory& /*history*/,
                                const std::string& /*path*/) {
    return Phrase{MessageCode::ChartNotInBuild, {}};
}

}  // namespace vost::batch
