// The pictures of a vost-batch built without Qt Widgets (VOST_GUI=OFF): QtGui's application
// object for the maps, and no chart; the options refuse --plot before the run.
#include <QGuiApplication>

#include "BatchPlot.h"

namespace vost::batch {

std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv, bool /*widgets*/) {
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
