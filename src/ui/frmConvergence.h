#pragma once
// The convergence chart window: the run of the main window as it grows, or a recorded
// history file. Modeless. During a run it takes the new points in batches from a timer, so
// a step never waits for the chart.
#include <QString>
#include <QWidget>
#include <vector>

#include "optimize/ConvergenceHistory.h"

class QLabel;
class QPushButton;
class QTimer;

namespace vost {

class ConvergenceChart;

class frmConvergence : public QWidget {
    Q_OBJECT
  public:
    // `run` is the main window's, and outlives this window.
    explicit frmConvergence(const ConvergenceHistory& run, QWidget* parent = nullptr);

    // Takes the run's points that are not shown yet (the timer does this while a run goes on).
    void Refresh();
    // The run again, after a history file was shown.
    void ShowRun();
    // A history file instead of the run; a file that cannot be read shows why and changes
    // nothing.
    bool ShowHistoryFile(const QString& path);
    // PNG or SVG by the extension; a failure shows why.
    bool SaveImage(const QString& path);

    ConvergenceChart* chart() const { return chart_; }
    bool showingRun() const { return showingRun_; }
    // How often the run's new points are taken, in ms.
    static constexpr int kRefreshMs = 1000;

  private:
    void cmdOpenHistory_Click();
    void cmdSaveImage_Click();

    const ConvergenceHistory& run_;
    ConvergenceChart* chart_ = nullptr;
    QLabel* lblSource_ = nullptr;
    QPushButton* cmdCurrentRun_ = nullptr;
    QPushButton* cmdOpenHistory_ = nullptr;
    QPushButton* cmdSaveImage_ = nullptr;
    QTimer* tmrRefresh_ = nullptr;
    bool showingRun_ = true;
    std::vector<ConvergencePoint> historyPoints_;  // of the history file shown
    int shownGeneration_ = -1;
};

}  // namespace vost
