#pragma once
// The stress or potential map with its colour bar as an SVG picture: the canvas and, to its
// right, the colour bar, drawn by the same drawing code as the window's picture boxes on a
// PainterSurface over a QSvgGenerator. Sizes are the picture boxes' pixels; the picture
// keeps them as its view box and shows at 96 dots per inch. Needs a QGuiApplication.
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

namespace vost {

struct MapPictureSize {
    int canvasWidth = 0, canvasHeight = 0, colorBarWidth = 0;  // pixels
};

// The map of `imageMode` (1 stress, 2 potential) in the model's current view
// (ApplyViewScale on the picture's canvas). On failure the drawing's message.
std::optional<Message> FormatMapSvg(const ModelState& model, Integer imageMode, MapPictureSize size,
                                    std::string& svg);

// FormatMapSvg written safely to `path` (no partial file on failure). Refuses a model
// without results.
std::optional<Message> WriteMapSvg(const ModelState& model, bool hasResults, Integer imageMode,
                                   MapPictureSize size, const std::string& path);

}  // namespace vost
