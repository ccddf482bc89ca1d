#pragma once
// The map of the main window: the canvas and the colour bar, what they show, and the map that
// an automatic run step left due. Every drawing goes through one guard that turns a failure,
// also an unexpected one, into the message the window shows; the drawing calls return it.
//
// During a run a step that comes within RunRepaintNs() of the last repaint only marks its map
// as due: no one sees the maps in between, and the map is drawn from the model as the last
// step left it when the screen is next refreshed or anyone reads the picture (canvasSurface,
// colorBarSurface). So the picture a step leaves behind is always its own. The interval is
// 39 times what the last map took to draw, at least kRunRepaintMs and at most
// kRunRepaintMaxMs: a mesh of a million cells takes tens of milliseconds to draw, and drawing
// it after every quick step would slow the run down. Drawing takes at most a fortieth of a
// run whose map draws within 25 ms, and a map that draws longer is still shown once a second.
#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "ui/ModelChange.h"

namespace vost {

class PictureBox;
class QImageSurface;

class MapView {
  public:
    using Shown = WindowState::Shown;
    static constexpr qint64 kRunRepaintMs = 15;       // about the refresh of a screen
    static constexpr qint64 kDrawShareDivisor = 40;   // drawing at most a fortieth of a run
    static constexpr qint64 kRunRepaintMaxMs = 1000;  // a map at least once a second

    MapView(ModelState& model, PictureBox* canvas, PictureBox* colorBar);

    // What to do when a due map, drawn when someone reads the picture, fails.
    void SetDueFailureHandler(std::function<void(const Message&)> handler);

    // The model (DrawCanvas), the stress map, the neuron map, the map of imageMode (1 stress,
    // 2 neurons, otherwise nothing), and Clear Model's emptied model.
    std::optional<Message> DrawModel();
    std::optional<Message> DrawStressMap();
    std::optional<Message> DrawNeuronMap();
    std::optional<Message> DrawImageMap();
    std::optional<Message> ClearModel();
    void DrawColorBar(const std::string& caption);
    void DrawMarker(const Marker& marker);

    // The map of imageMode after a step: drawn and shown now, or, during a run within
    // kRunRepaintMs of the last repaint, marked due.
    std::optional<Message> ShowStepMap(bool running);
    // Whether a step's map waits for the next repaint.
    bool repaintPending() const { return repaintPending_; }
    // The least time between two repaints of a run's maps.
    qint64 RunRepaintNs() const;
    // The due map drawn, both pictures shown; the repaint clock starts again.
    void Repaint();

    // The pictures, with any due map drawn into them first.
    QImageSurface& canvasSurface();
    QImageSurface& colorBarSurface();
    Shown shown() const { return shown_; }
    void SetShown(Shown shown) { shown_ = shown; }

  private:
    std::optional<Message> Guarded(const std::function<std::optional<Message>()>& draw);
    // The map of imageMode, timed for RunRepaintNs.
    std::optional<Message> DrawDueMap();
    std::optional<Message> DrawImageModeMap();
    void DrawMapIfDue();
    void Update(bool colorBar);

    ModelState& model_;
    PictureBox* canvas_;
    PictureBox* colorBar_;
    std::function<void(const Message&)> dueFailure_;
    Shown shown_ = Shown::Model;
    bool mapDue_ = false;
    bool repaintPending_ = false;
    QElapsedTimer lastRepaint_;
    qint64 lastDrawNs_ = 0;  // what the last map of imageMode took to draw
};

}  // namespace vost
