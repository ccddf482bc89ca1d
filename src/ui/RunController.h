#pragma once
// The main window's automatic run: the timer and its slices, single steps and their status
// text, the start and the stop, the refresh of the status line with the maps, and the course
// of the run for the convergence chart. It steps the one run driver (RunDriver) and leaves
// menus, dialogs and the undo history to the window, which it tells through its hooks.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "optimize/AnalysisReuse.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "optimize/RunDriver.h"

class QLabel;
class QTimer;
class QWidget;

namespace vost {

class MapView;

// The undo entry of a whole automatic run.
inline constexpr const char* kAutomaticRunEntry = "Automatic run";

class RunController : public QObject {
    Q_OBJECT
  public:
    // What the run asks of the window: an undo entry named `text` (a single step, a whole
    // run), and whether a file read is replacing the model (the run it stops is gone then).
    struct Hooks {
        std::function<void(const QString& text)> record;
        std::function<bool()> replacingModel;
    };
    RunController(ModelState& model, HistoryFile& history, AnalysisReuse& reuse,
                  ConvergenceHistory& convergence, MapView& map, QLabel* statusLine,
                  QWidget* window, Hooks hooks);

    // One whole step: rule, analysis, map of imageMode, status text, chart.
    void Step();
    // autoRun -1 and the timer at 1 ms / autoRun 0 and the timer stopped. Tell reports the
    // steps of the run that were not reliable, once; Quiet is for commands that replace the
    // model.
    enum class StopReport { Tell, Quiet };
    void Start();
    void Stop(StopReport report);
    bool stepping() const { return stepping_; }
    QTimer* timer() const { return timer_; }
    // The timer's interval in ms while it runs, 0 while it is stopped.
    int TimerInterval() const;

    // During an automatic run the label takes its text with the maps, at most every
    // MapView::kRunRepaintMs; StatusText is always the latest.
    void SetStatusText(const QString& text);
    const QString& StatusText() const { return statusText_; }
    // The maps and the status line as the last step left them, now.
    void Refresh();

    RunDriver& driver() { return driver_; }
    const RunDriver& driver() const { return driver_; }

  private:
    void Tick();
    void ReleasePointer();
    // After a completed step: the chart, the status suffixes; true when a rule ends the run.
    bool WatchStep(const StepOutcome& outcome, bool running, std::string& status);

    ModelState& model_;
    HistoryFile& history_;
    AnalysisReuse& reuse_;
    ConvergenceHistory& convergence_;
    MapView& map_;
    QLabel* statusLine_;
    QWidget* window_;
    Hooks hooks_;
    QTimer* timer_ = nullptr;
    RunDriver driver_;
    bool stepping_ = false;
    bool runPointer_ = false;  // the busy pointer that Start switched on
    QString statusText_;
    bool statusDue_ = false;
};

}  // namespace vost
