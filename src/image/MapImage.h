#pragma once
// The stress or potential map on a canvas of the main window's first layout, written in the
// raster format of the file name's extension (WriteImageFile: PNG, JPEG, BMP, ...) or, when
// it ends in .svg, as SVG with its colour bar (a colour-bar file is a raster picture either
// way): what vost-batch --image writes and the Python module's write_image. Every file goes
// through ReplaceFileContents, so a failed write keeps the old file.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

enum class MapKind { Stress, Potential };

// Draws the map (and its colour scale when colorBarPath is not empty) in the view laid out for
// the first window, the model unchanged, and writes them; the
// caller has made the QGuiApplication that QtGui needs for the colour scale's texts. Returns
// why it failed: a warning whose first line names the file or the drawing.
std::optional<Message> WriteMapImage(const ModelState& model, MapKind kind,
                                     const std::string& imagePath,
                                     const std::string& colorBarPath = {});

}  // namespace vost
