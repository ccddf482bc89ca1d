/*
 * Draws the model or a result map into the surfaces of two picture boxes, then asks the widgets to
 * repaint. A direct drawing of the model or a map clears mapDue_, so an older postponed map cannot
 * paint over it later. ShowStepMap may instead set mapDue_ and return; the map is then drawn by
 * Repaint or by whichever surface accessor is called first.
 */
#include "ui/MapView.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "image/QImageSurface.h"
#include "ui/PictureBox.h"
#include "view/ContourMaps.h"
#include "view/DrawingParts.h"
#include "view/ModelDrawing.h"

namespace vost {

MapView::MapView(ModelState& model, PictureBox* canvas, PictureBox* colorBar)
    : model_(model), canvas_(canvas), colorBar_(colorBar) {}

void MapView::SetDueFailureHandler(std::function<void(const Message&)> handler) {
    dueFailure_ = std::move(handler);
}

// Catches what derives from std::exception; the message a drawing returns by itself passes through
// unchanged.
std::optional<Message> MapView::Guarded(const std::function<std::optional<Message>()>& draw) {
    try {
        return draw();
    } catch (const std::exception& error) {
        return drawing::FailureMessage(error);
    }
}

void MapView::Update(bool colorBar) {
    canvas_->update();
    if (colorBar)
        colorBar_->update();
}

std::optional<Message> MapView::DrawModel() {
    mapDue_ = false;  // this drawing replaces the map a run step left due
    auto failure = Guarded([&] { return ::vost::DrawCanvas(model_, canvas_->surface()); });
    shown_ = Shown::Model;
    Update(false);
    return failure;
}

std::optional<Message> MapView::DrawStressMap() {
    mapDue_ = false;
    auto failure = Guarded([&] {
        return ::vost::DrawStressMap(model_, canvas_->surface(), colorBar_->surface(),
                                     model_.stressMax, model_.stressMin, model_.cellStress);
    });
    shown_ = Shown::StressMap;
    Update(true);
    return failure;
}

std::optional<Message> MapView::DrawNeuronMap() {
    mapDue_ = false;
    auto failure = Guarded([&] {
        return ::vost::DrawNeuronMap(model_, canvas_->surface(), colorBar_->surface(),
                                     model_.cellPotential);
    });
    shown_ = Shown::NeuronMap;
    Update(true);
    return failure;
}

std::optional<Message> MapView::DrawImageMap() {
    if (model_.imageMode == 1)
        return DrawStressMap();
    if (model_.imageMode == 2)
        return DrawNeuronMap();
    return std::nullopt;
}

std::optional<Message> MapView::ClearModel() {
    mapDue_ = false;
    auto failure =
        Guarded([&] { return picCanvasClear(model_, canvas_->surface(), colorBar_->surface()); });
    shown_ = Shown::Model;
    Update(true);
    return failure;
}

// Taking the surface through colorBarSurface() draws a due map first; drawn afterwards, that map
// would cover the new bar.
void MapView::DrawColorBar(const std::string& caption) {
    ::vost::DrawColorBar(colorBarSurface(), caption);
    colorBar_->update();
}

void MapView::DrawMarker(const Marker& marker) {
    ::vost::DrawMarker(canvasSurface(), marker);
    canvas_->update();
}

// shown_ changes even when the drawing is postponed, so it already names the map that the next
// read of the picture will produce.
std::optional<Message> MapView::ShowStepMap(bool running) {
    if (model_.imageMode == 1)
        shown_ = Shown::StressMap;
    else if (model_.imageMode == 2)
        shown_ = Shown::NeuronMap;
    // lastRepaint_ is invalid until the first Repaint, so the first step draws at once.
    if (running && lastRepaint_.isValid() && lastRepaint_.nsecsElapsed() < RunRepaintNs()) {
        mapDue_ = true;
        repaintPending_ = true;
        return std::nullopt;
    }
    // Cleared before drawing, so that Repaint does not draw the map a second time and a failure
    // goes to the caller, not to dueFailure_.
    mapDue_ = false;
    const std::optional<Message> failure = DrawDueMap();
    Repaint();
    return failure;
}

qint64 MapView::RunRepaintNs() const {
    // A 2 ms map gives 39 * 2 = 78 ms; 0.2 ms gives 7.8, raised to 15; 40 ms gives 1560, cut to
    // 1000.
    return std::clamp((kDrawShareDivisor - 1) * lastDrawNs_, kRunRepaintMs * 1000000,
                      kRunRepaintMaxMs * 1000000);
}

std::optional<Message> MapView::DrawDueMap() {
    QElapsedTimer drawing;
    drawing.start();
    auto failure = DrawImageModeMap();
    lastDrawNs_ = drawing.nsecsElapsed();
    return failure;
}

std::optional<Message> MapView::DrawImageModeMap() {
    return Guarded([&]() -> std::optional<Message> {
        if (model_.imageMode == 1) {
            return ::vost::DrawStressMap(model_, canvas_->surface(), colorBar_->surface(),
                                         model_.stressMax, model_.stressMin, model_.cellStress);
        }
        if (model_.imageMode == 2) {
            return ::vost::DrawNeuronMap(model_, canvas_->surface(), colorBar_->surface(),
                                         model_.cellPotential);
        }
        return std::nullopt;
    });
}

void MapView::DrawMapIfDue() {
    if (!mapDue_)
        return;
    // Cleared first, so a failure handler that reads the picture does not start the same drawing
    // again.
    mapDue_ = false;
    if (auto failure = DrawDueMap(); failure && dueFailure_)
        dueFailure_(*failure);
}

void MapView::Repaint() {
    DrawMapIfDue();
    Update(true);
    lastRepaint_.start();
    // Reading a surface clears mapDue_ but not this flag, so the widgets still get their repaint.
    repaintPending_ = false;
}

QImageSurface& MapView::canvasSurface() {
    DrawMapIfDue();
    return canvas_->surface();
}

QImageSurface& MapView::colorBarSurface() {
    DrawMapIfDue();
    return colorBar_->surface();
}

}  // namespace vost
