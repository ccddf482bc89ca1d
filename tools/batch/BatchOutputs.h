#pragma once
// The result files of vost-batch that it makes itself: the node and cell tables, the map
// picture and the model as the window saves it.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost::batch {

struct Options;

std::string NodesCsv(const ModelState& m);
std::string CellsCsv(const ModelState& m);

// Writes `text` as the whole file; false when it could not.
bool WriteText(const std::string& path, const std::string& text);

// The chosen map on a canvas of the main window's first layout, as PNG or, when the file
// name ends in .svg, as SVG with its colour bar (the --colorbar file is PNG either way).
// Needs the application object (GuiApplication) for its fonts.
std::optional<std::string> WriteImages(ModelState& m, const Options& o);

// The model file the window would save after reading the model, drawing it at its first
// size and running the same steps.
std::optional<Message> SaveAsTheWindowDoes(const ModelState& m, const std::string& path);

}  // namespace vost::batch
