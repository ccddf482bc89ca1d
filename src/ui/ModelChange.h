#pragma once
// One entry of the undo history: the model and what the window showed before and after a
// change. The window applies a state; the entry only says which one.
#include <QImage>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <memory>
#include <string>

#include "model/ModelSnapshot.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/StoppingRules.h"

namespace vost {

struct WindowState {
    enum class Shown { Model, StressMap, NeuronMap };
    std::shared_ptr<const ModelSnapshot> model;
    Shown shown = Shown::Model;  // what the canvas showed
    bool results = false;        // the optimisation and the history could be started
    QString status;              // the status line
    QImage colorBar;             // the colour bar, which no model drawing redraws
    // The course of the runs that led here, for the convergence chart; shared while no step
    // adds to it.
    std::shared_ptr<const ConvergenceHistory> convergence;
    StoppingRules rules;  // of automatic runs: a change of them is an entry too
    // The file the model came from or went to: an undone file read must not save into the
    // file that was read last.
    std::string filePath;
};

class ModelChange : public QUndoCommand {
  public:
    using Apply = std::function<void(const WindowState&)>;
    // The change has already been made when the entry is pushed.
    ModelChange(const QString& text, WindowState before, WindowState after, Apply apply);

    void undo() override;
    void redo() override;

  private:
    WindowState before_, after_;
    Apply apply_;
    bool done_ = true;  // the push's own redo finds the change made
};

}  // namespace vost
