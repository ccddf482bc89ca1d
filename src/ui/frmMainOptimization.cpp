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

#include "image/QImageSurface.h"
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

namespace vost {

void frmMain::ConnectRunControl() {
    connect(mnuOptimization_, &QAction::triggered, this, &frmMain::mnuOptimization_Click);
    connect(mnuDrivingParameter_, &QAction::triggered, this, &frmMain::mnuDrivingParameter_Click);
    connect(mnuValueIndicator_, &QAction::triggered, this, &frmMain::mnuValueIndicator_Click);
    connect(mnuImageIndicator_, &QAction::triggered, this, &frmMain::mnuImageIndicator_Click);
    connect(mnuOpen_, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    connect(mnuSave_, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(mnuHistory_, &QAction::triggered, this, &frmMain::mnuHistory_Click);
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

void frmMain::DrawImageMap() {
    ShowFailure(map_->DrawImageMap());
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
