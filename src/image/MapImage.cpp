/*
 * Lays out the view on a copy of the model, draws the map and its colour scale, and writes the
 * files asked for. An .svg path takes a vector route first and goes on to the raster drawing only
 * when a colour-bar file is wanted too. Both routes call RefreshView before they draw, and an
 * empty result means success.
 */
#include "image/MapImage.h"

#include <QString>

#include <cctype>

#include "image/ImageFile.h"
#include "image/MapSvg.h"
#include "image/QImageSurface.h"
#include "model/NumberText.h"
#include "view/ContourMaps.h"
#include "view/ViewGeometry.h"

namespace vost {

namespace {

int Pixels(int units) {
    return static_cast<int>(RoundHalfEven(units / kUnitsPerPixel));
}

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// of a non-ASCII path can be.
bool EndsWithSvg(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string end = ".svg";
    // The length test comes first because the subtraction would wrap for a text shorter than four
    // characters.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The failure's lines under a line that says what could not be done.
Message Headed(Phrase heading, const Message& failure) {
    std::vector<Phrase> lines{std::move(heading)};
    lines.insert(lines.end(), failure.lines.begin(), failure.lines.end());
    return Warning(std::move(lines));
}

}  // namespace

std::optional<Message> WriteMapImage(const ModelState& drawn, MapKind kind,
                                     const std::string& imagePath,
                                     const std::string& colorBarPath) {
    // The view is laid out for the first window on a copy: the model stays as it is.
    ModelState model = drawn;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    const bool svg = EndsWithSvg(imagePath);
    if (svg) {
        // This surface is never written to a file; it gives RefreshView a canvas of the right size
        // before WriteMapSvg draws the model.
        QImageSurface sizing(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
        RefreshView(model, sizing, layout.canvasWidth, layout.canvasHeight);
        const MapPictureSize size{Pixels(layout.canvasWidth), Pixels(layout.canvasHeight),
                                  Pixels(layout.colorBarWidth)};
        const Integer imageMode = kind == MapKind::Potential ? 2 : 1;
        if (auto failure = WriteMapSvg(model, true, imageMode, size, imagePath)) {
            return Headed(Phrase{MessageCode::OutputCannotWrite, {imagePath}}, *failure);
        }
        if (colorBarPath.empty()) {
            return std::nullopt;
        }
    }
    // For an .svg image this pass serves the colour bar alone: the drawing functions take both
    // surfaces at once, so the canvas is drawn as well and then dropped.
    QImageSurface canvas(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
    QImageSurface colorBar(Pixels(layout.colorBarWidth), Pixels(layout.canvasHeight));
    RefreshView(model, canvas, layout.canvasWidth, layout.canvasHeight);
    const auto drawFailure = kind == MapKind::Potential
                                 ? DrawNeuronMap(model, canvas, colorBar, model.cellPotential)
                                 : DrawStressMap(model, canvas, colorBar, model.stressMax,
                                                 model.stressMin, model.cellStress);
    if (drawFailure) {
        return Headed(Phrase{MessageCode::ImageMapNotDrawn, {}}, *drawFailure);
    }
    if (!svg) {
        if (auto failure = WriteImageFile(canvas.image(), imagePath)) {
            return Warning(*failure);
        }
    }
    // Comes last, so a failure here leaves the new image file in place.
    if (!colorBarPath.empty()) {
        if (auto failure = WriteImageFile(colorBar.image(), colorBarPath)) {
            return Warning(*failure);
        }
    }
    return std::nullopt;
}

}  // namespace vost
