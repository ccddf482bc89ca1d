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

bool EndsWithSvg(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string end = ".svg";
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::optional<std::string> WriteMapImage(const ModelState& drawn, MapKind kind,
                                         const std::string& imagePath,
                                         const std::string& colorBarPath) {
    // The view is laid out for the first window on a copy: the model stays as it is.
    ModelState model = drawn;
    const WindowLayout layout = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    const bool svg = EndsWithSvg(imagePath);
    if (svg) {
        QImageSurface sizing(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
        RefreshView(model, sizing, layout.canvasWidth, layout.canvasHeight);
        const MapPictureSize size{Pixels(layout.canvasWidth), Pixels(layout.canvasHeight),
                                  Pixels(layout.colorBarWidth)};
        const Integer imageMode = kind == MapKind::Potential ? 2 : 1;
        if (auto failure = WriteMapSvg(model, true, imageMode, size, imagePath)) {
            return "cannot write " + imagePath + "\n" + failure->text;
        }
        if (colorBarPath.empty()) {
            return std::nullopt;
        }
    }
    QImageSurface canvas(Pixels(layout.canvasWidth), Pixels(layout.canvasHeight));
    QImageSurface colorBar(Pixels(layout.colorBarWidth), Pixels(layout.canvasHeight));
    RefreshView(model, canvas, layout.canvasWidth, layout.canvasHeight);
    const auto drawFailure = kind == MapKind::Potential
                                 ? DrawNeuronMap(model, canvas, colorBar, model.cellPotential)
                                 : DrawStressMap(model, canvas, colorBar, model.stressMax,
                                                 model.stressMin, model.cellStress);
    if (drawFailure) {
        return "cannot draw the map: " + drawFailure->text;
    }
    if (!svg) {
        if (auto failure = WriteImageFile(canvas.image(), imagePath)) {
            return Render(*failure, Language::English);
        }
    }
    if (!colorBarPath.empty()) {
        if (auto failure = WriteImageFile(colorBar.image(), colorBarPath)) {
            return Render(*failure, Language::English);
        }
    }
    return std::nullopt;
}

}  // namespace vost
