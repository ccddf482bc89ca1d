#pragma once
// The pictures of vost-batch that need the toolkit: its application object, and the
// convergence chart of the run.
#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>

#include "model/MessageCatalog.h"
#include "optimize/ConvergenceHistory.h"

namespace vost::batch {

// The application object that QtGui (fonts) and the chart (widgets) need, on the offscreen
// platform unless one is chosen; none when `needed` is false or one exists.
std::unique_ptr<QCoreApplication> GuiApplication(bool needed, bool widgets);

// The application object itself: with widgets where the build has them and `widgets` asks.
std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv, bool widgets);

// Whether this build draws the chart: a build without Qt Widgets (VOST_GUI=OFF) has none.
bool PlotAvailable();

// The chart of the window's chart window, as PNG or SVG by the file's extension, written
// over the file by ReplaceFileContents; the line that says why it could not.
std::optional<Phrase> WritePlot(const ConvergenceHistory& history, const std::string& path);

}  // namespace vost::batch
