// The main window's optimisation commands: the run-control dialog and its timer, one step,
// the iteration history, the parameter, read-out and graphics dialogs, open and save.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/BusyPointer.h"
#include "ui/MessageBox.h"
#include "ui/PictureBox.h"
#include "ui/RecentFiles.h"
#include "ui/frmController.h"
#include "ui/frmImageIndicator.h"
#include "ui/frmMain.h"
#include "ui/frmOpen.h"
#include "ui/frmOptimization.h"
#include "ui/frmSave.h"
#include "ui/frmValueIndicator.h"
#include "view/ContourMaps.h"
#include "view/DialogPlacement.h"
#include "view/ModelDrawing.h"
#include "view/QImageSurface.h"

namespace vost {

namespace {

constexpr int kRunInterval = 1;       // ms: ticks follow each other as fast as they are delivered
constexpr qint64 kRunRepaintMs = 15;  // about the refresh of a screen

// The warning of the unreliable steps of a run, once for the whole run, with what was wrong
// with the first of them.
std::string RunUnreliableText(int count, Integer first, const std::string& firstText) {
    return "自動実行中、" + std::to_string(count) + " 回のステップ（最初はステップ " +
           std::to_string(first) + "）の解析で次のことがありました。\n" + firstText;
}

Message StepFailure(const std::exception& failure) {
    return Warning(std::string(failure.what()) + "\n" + kReviewModel);
}

// A message box waiting for the user: no step may run under it, or every tick would stack
// another box over the first.
bool MessageBoxOpen() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

}  // namespace

void frmMain::ConnectRunControl() {
    tmrOpt_->setTimerType(Qt::PreciseTimer);
    connect(tmrOpt_, &QTimer::timeout, this, &frmMain::tmrOpt_Timer);
    connect(mnuOptimization_, &QAction::triggered, this, &frmMain::mnuOptimization_Click);
    connect(mnuDrivingParameter_, &QAction::triggered, this, &frmMain::mnuDrivingParameter_Click);
    connect(mnuValueIndicator_, &QAction::triggered, this, &frmMain::mnuValueIndicator_Click);
    connect(mnuImageIndicator_, &QAction::triggered, this, &frmMain::mnuImageIndicator_Click);
    connect(mnuOpen_, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    connect(mnuSave_, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(mnuHistory_, &QAction::triggered, this, &frmMain::mnuHistory_Click);
}

int frmMain::TimerInterval() const {
    return tmrOpt_->isActive() ? tmrOpt_->interval() : 0;
}

void frmMain::mnuOptimization_Click() {
    // A dialog closed a moment ago is still waiting for deletion: that one is not reused.
    if (frmOptimization_ != nullptr && frmOptimization_->isVisible()) {
        frmOptimization_->raise();
        frmOptimization_->activateWindow();
        return;
    }
    frmOptimization::Actions actions{[this] { Optimization(); }, [this] { StartAutomatic(); },
                                     [this] { StopAutomatic(StopReport::Tell); }};
    frmOptimization_ = new frmOptimization(std::move(actions), this);
    frmOptimization_->show();
    PlaceBesideMainWindow(frmOptimization_);
}

void frmMain::PlaceBesideMainWindow(QWidget* dialog) {
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const auto onScreen = [](const QWidget* widget) {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        return ScreenRect{at.x(), at.y(), widget->width(), widget->height()};
    };
    const QRect main = frameGeometry();
    const QRect area = screen->availableGeometry();
    // The status line: the step text and the read-out beside it.
    const ScreenRect status = onScreen(lblUpDate_);
    const ScreenRect readout = onScreen(lblMouseXY_);
    const int statusRight = std::max(status.right(), readout.right());
    const ScreenRect statusLine{std::min(status.left, readout.left), status.top,
                                statusRight - std::min(status.left, readout.left), status.height};
    // Before the window manager has framed it, the frame is assumed as wide as the main one.
    const QSize frame =
        dialog->frameGeometry().size().expandedTo(dialog->size() + (main.size() - size()));
    const ScreenPoint at = PlaceClearOf(
        {main.x(), main.y(), main.width(), main.height()}, onScreen(picCanvas_), statusLine,
        frame.width(), frame.height(), {area.x(), area.y(), area.width(), area.height()});
    dialog->move(at.x, at.y);
}

void frmMain::StartAutomatic() {
    if (model_.autoRun == kFalse) {
        run_.Begin();
    }
    model_.autoRun = kTrue;
    // Busy until the end of the first step; each step switches the pointer back itself.
    if (!runPointer_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        runPointer_ = true;
    }
    tmrOpt_->start(kRunInterval);
}

void frmMain::StopAutomatic(StopReport report) {
    const bool wasRunning = model_.autoRun != kFalse;
    model_.autoRun = kFalse;
    tmrOpt_->stop();
    tmrOpt_->setInterval(0);
    if (runRepaintPending_) {
        RepaintMaps();
    }
    ReleaseRunPointer();
    // The whole run is one entry of the undo history, unless a file read has replaced it.
    if (wasRunning && !replacingModel_)
        RecordChange(QString::fromLatin1(kAutomaticRunEntry));
    const RunSummary run = run_.Summary(RunStop::None);
    if (wasRunning && run.unreliableSteps > 0 && report == StopReport::Tell) {
        ShowMessage(this, Warning(RunUnreliableText(run.unreliableSteps, run.firstUnreliable,
                                                    run.firstUnreliableText)));
    }
}

void frmMain::ReleaseRunPointer() {
    if (runPointer_) {
        QApplication::restoreOverrideCursor();
        runPointer_ = false;
    }
}

// A tick runs one step, and more while its interval is not used up: a small model's step is
// quicker than the 1 ms between ticks, and one step a tick would hold it to 1000 steps a
// second, below what vost-batch does. Stop and every other event wait at most that
// millisecond, as they would for the next tick.
void frmMain::tmrOpt_Timer() {
    QElapsedTimer tick;
    tick.start();
    do {
        if (model_.autoRun != kTrue || MessageBoxOpen())
            return;
        Optimization();
    } while (tick.nsecsElapsed() < qint64{kRunInterval} * 1000000);
}

// During an automatic run a step that comes within kRunRepaintMs of the last repaint only
// marks its map as due: no one sees the maps in between, and the map is drawn from the model
// as the last step left it when the screen is next refreshed or anyone reads the picture
// (canvasSurface, colorBarSurface). So the picture a step leaves behind is always its own.
std::optional<Message> frmMain::PaintImageMap() {
    if (model_.imageMode == 1)
        shown_ = WindowState::Shown::StressMap;
    else if (model_.imageMode == 2)
        shown_ = WindowState::Shown::NeuronMap;
    if (model_.autoRun == kTrue && lastRunRepaint_.isValid() &&
        lastRunRepaint_.elapsed() < kRunRepaintMs) {
        mapDue_ = true;
        runRepaintPending_ = true;
        return std::nullopt;
    }
    mapDue_ = false;
    const std::optional<Message> failure = DrawDueMap();
    RepaintMaps();
    return failure;
}

std::optional<Message> frmMain::DrawDueMap() {
    std::optional<Message> failure;
    try {
        if (model_.imageMode == 1) {
            failure = ::vost::DrawStressMap(model_, picCanvas_->surface(), picColorBar_->surface(),
                                            model_.stressMax, model_.stressMin, model_.cellStress);
        } else if (model_.imageMode == 2) {
            failure = ::vost::DrawNeuronMap(model_, picCanvas_->surface(), picColorBar_->surface(),
                                            model_.cellPotential);
        }
    } catch (const std::exception& error) {
        failure = Message{kDrawingTitle, std::string(error.what()) + "\n" + kReviewModel};
    }
    return failure;
}

void frmMain::DrawMapIfDue() {
    if (!mapDue_)
        return;
    mapDue_ = false;
    if (auto failure = DrawDueMap()) {
        StopAutomatic(StopReport::Quiet);
        ShowMessage(this, *failure);
    }
}

void frmMain::RepaintMaps() {
    DrawMapIfDue();
    if (statusDue_) {
        statusDue_ = false;
        lblUpDate_->setText(statusText_);
    }
    picCanvas_->update();
    picColorBar_->update();
    lastRunRepaint_.start();
    runRepaintPending_ = false;
}

void frmMain::DrawImageMap() {
    if (model_.imageMode == 1) {
        DrawStressMap();
    } else if (model_.imageMode == 2) {
        DrawNeuronMap();
    }
}

void frmMain::Optimization() {
    // A step runs to its end before the next; a message box inside one must not start another.
    if (stepping_)
        return;
    stepping_ = true;
    const bool running = model_.autoRun == kTrue;

    StepOutcome outcome;
    std::vector<Message> messages;
    bool unreliable = false;
    bool ruleEnded = false;
    {
        BusyPointer busy;
        try {
            outcome = run_.Step(model_, history_, &reuse_);
            if (auto failure = outcome.message())
                messages.push_back(*failure);
        } catch (const std::exception& error) {
            messages.push_back(StepFailure(error));
        }
        unreliable = messages.empty() && outcome.completed() && !outcome.analysis.reliable();
        if (messages.empty()) {
            if (auto failure = PaintImageMap())
                messages.push_back(*failure);
            std::string status = StepStatusText(model_.volume, outcome.step);
            if (running && run_.unreliableSteps() > 0)
                status += UnreliableStepsSuffix(run_.unreliableSteps());
            ruleEnded = WatchStep(outcome, running, status);
            SetStatusText(QString::fromStdString(status));
        }
        if (outcome.historyFailure)
            messages.push_back(*outcome.historyFailure);
    }
    ReleaseRunPointer();

    // During a run the status line says it; a single step says it at once.
    if (unreliable && !running)
        messages.push_back(outcome.analysis.message());
    if (ruleEnded && messages.empty())
        StopAutomatic(StopReport::Tell);  // the status line says which rule
    if (!messages.empty()) {
        // Whatever went wrong, the run stops first: the user reads the reason once and the
        // model stays as the last good step left it.
        StopAutomatic(StopReport::Tell);
        for (const Message& message : messages)
            ShowMessage(this, message);
    }
    stepping_ = false;
    if (!running)
        RecordChange(QStringLiteral("Bit by Bit"));
}

void frmMain::mnuHistory_Click() {
    std::error_code error;
    std::filesystem::path directory = std::filesystem::current_path(error);
    if (error)
        directory = ".";
    if (auto failure = StartRecording(model_, history_, directory))
        ShowMessage(this, *failure);
}

void frmMain::mnuDrivingParameter_Click() {
    frmController dialog(
        model_, [this](const std::string& text) { SetStatusText(QString::fromStdString(text)); },
        this);
    if (dialog.exec() == QDialog::Accepted)
        ForgetKeptAnalysis();
}

void frmMain::mnuValueIndicator_Click() {
    frmValueIndicator dialog(model_, this);
    dialog.exec();
}

void frmMain::mnuImageIndicator_Click() {
    frmImageIndicator dialog(
        model_, [this] { DrawImageMap(); }, this);
    dialog.exec();
}

void frmMain::mnuSave_Click() {
    frmSave dialog(model_, this);
    if (dialog.exec() == QDialog::Accepted) {
        NoteModelFile();
    }
}

void frmMain::mnuOpen_Click() {
    if (!ConfirmSetAside())
        return;
    if (model_.autoRun != kFalse)
        RecordChange(
            QString::fromLatin1(kAutomaticRunEntry));  // the run so far, before a read ends it
    frmOpen dialog(
        model_, [this] { ModelFileRead(); }, this);
    dialog.exec();
}

// The new model has no results: no run, no run control and no history go on with it.
void frmMain::ModelFileRead() {
    ForgetKeptAnalysis();
    convergence_.Clear();
    replacingModel_ = true;
    StopRun();
    replacingModel_ = false;
    RefreshView();
    DrawCanvas();
    SetResultMenusEnabled(false);
    CloseHistory();
    RecordChange(QStringLiteral("Open model"));
    ShowCaption(kOpenedTitle);
    // For the desktop (a proxy icon, the window list); the caption stays the one above.
    setWindowFilePath(QString::fromStdString(model_.modelFilePath));
    NoteModelFile();
}

void frmMain::StopRun() {
    StopAutomatic(StopReport::Quiet);
    if (frmOptimization_ != nullptr)
        frmOptimization_->close();
    frmOptimization_ = nullptr;
}

}  // namespace vost
