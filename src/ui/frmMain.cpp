/*
 * Ties the menus, the canvas and the status line to the model and to the objects that draw and run
 * it. Menu commands act at once, open a dialog or set a click mode, which a later press on the
 * canvas carries out through CarryOut. Drawing goes through map_ and the status text through run_,
 * both working on the same model_. Clear Model and closing the window first ask about setting the
 * present work aside, then stop the run and the recording.
 */
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <exception>

#include "image/QImageSurface.h"
#include "model/NumberText.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"
#include "ui/BusyPointer.h"
#include "ui/FittedLabel.h"
#include "ui/LayoutUnits.h"
#include "ui/MessageBox.h"
#include "ui/PictureBox.h"
#include "ui/frmAppliedLoad.h"
#include "ui/frmConvergence.h"
#include "ui/frmFreedom.h"
#include "ui/frmMaterial.h"
#include "ui/frmShape.h"
#include "ui/frmWidth.h"
#include "view/ClickTools.h"
#include "view/ContourMaps.h"
#include "view/FitView.h"
#include "view/ModelDrawing.h"

namespace vost {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The order matters: map_ takes the two picture boxes, run_ takes map_ and the status label, and
// Form_Load needs run_ for the status text and the menu actions to disable them.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    picCanvas_ = new PictureBox(client_);
    picCanvas_->setObjectName(QStringLiteral("picCanvas"));
    picCanvas_->SetModel(&model_);
    picColorBar_ = new PictureBox(client_);
    picColorBar_->setObjectName(QStringLiteral("picColorBar"));
    lblUpDate_ = new FittedLabel(client_);
    lblUpDate_->setObjectName(QStringLiteral("lblUpDate"));
    lblMouseXY_ = new FittedLabel(client_);
    lblMouseXY_->setObjectName(QStringLiteral("lblMouseXY"));
    lblUpDate_->setFont(StatusLineFont());
    lblMouseXY_->setFont(StatusLineFont());
    map_ = std::make_unique<MapView>(model_, picCanvas_, picColorBar_);
    // The two callbacks let the run record its changes and ask whether the model is just being
    // replaced.
    run_ = new RunController(
        model_, history_, reuse_, convergence_, *map_, lblUpDate_, this,
        {[this](const QString& text) { RecordChange(text); }, [this] { return replacingModel_; }});
    // A map that a run step left due and that fails when it is drawn ends the run.
    map_->SetDueFailureHandler([this](const Message& failure) {
        StopAutomatic(StopReport::Quiet);
        ShowMessage(this, failure);
    });

    BuildMenus();
    BuildEditMenu();
    BuildRunMenu();
    BuildRecentMenu();
    ConnectRunControl();
    Form_Load();
    RecordEveryCommand();
    setAcceptDrops(true);

    connect(picCanvas_, &PictureBox::pressed, this, &frmMain::picCanvas_MouseDown);
    connect(picCanvas_, &PictureBox::moved, this, &frmMain::picCanvas_MouseMove);
    // The client widget is watched, not the window, because its size leaves out the menu bar.
    client_->installEventFilter(this);

    // The first client area is 8085 x 5880 layout units; the menu bar lies outside it. The
    // first layout pass runs with the resize event of the first showing.
    resize(UnitsToPixels(kFirstClientWidth),
           UnitsToPixels(kFirstClientHeight) + menuBar()->sizeHint().height());
}

frmMain::~frmMain() {
    // Covers a window destroyed without a close event. After an accepted close this call is a
    // repeat, so StopRecording has to accept a recording that has already ended.
    CloseHistory();
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        // The action that opens a menu gets a name of its own, such as "mnuFileAction" beside
        // "mnuFile", so that a search by object name can tell them apart.
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return m;
    };
    // Adds the action straight to the bar, so that a click on it runs the command without opening
    // a menu.
    auto command = [bar](const char* name, const QString& caption) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };

    mnuFile_ = menu("mnuFile", QStringLiteral("File"));
    mnuOpen_ = item(mnuFile_, "mnuOpen", QStringLiteral("Open model"));
    mnuSave_ = item(mnuFile_, "mnuSave", QStringLiteral("Save model"));
    mnuImageCopy_ = item(mnuFile_, "mnuImageCopy", QStringLiteral("Copy image"));
    mnuHistory_ = item(mnuFile_, "mnuHistory", QStringLiteral("Record history"));
    separator(mnuFile_, "separater2");
    mnuExit_ = item(mnuFile_, "mnuExit", QStringLiteral("Exit"));
    BuildExportMenu();

    mnuGraphicArea_ = menu("mnuGraphicArea", QStringLiteral("Graphic"));
    mnuWidth_ = item(mnuGraphicArea_, "mnuWidth", QStringLiteral("Width and Mesh Density"));
    mnuMoveOrigin_ = item(mnuGraphicArea_, "mnuMoveOrigin", QStringLiteral("Move Origin"));
    separator(mnuGraphicArea_, "separater3");
    mnuImageIndicator_ = item(mnuGraphicArea_, "mnuImageIndicator", QStringLiteral("Graphics"));
    mnuValueIndicator_ = item(mnuGraphicArea_, "mnuValueIndicator", QStringLiteral("Values"));
    separator(mnuGraphicArea_, "separater5");
    mnuClear_ = item(mnuGraphicArea_, "mnuClear", QStringLiteral("Clear Model"));
    mnuFit_ = item(mnuGraphicArea_, "mnuFit", QStringLiteral("Fit"));

    mnuShape_ = command("mnuShape", QStringLiteral("Shape"));

    mnuAnalysis_ = menu("mnuAnalysis", QStringLiteral("Parameter"));
    mnuMaterial_ = item(mnuAnalysis_, "mnuMaterial", QStringLiteral("Design Property"));
    mnuFreedom_ = item(mnuAnalysis_, "mnuFreedom", QStringLiteral("Freedom Conditions"));
    mnuAppliedLoad_ = item(mnuAnalysis_, "mnuAppliedLoad", QStringLiteral("Applied Load"));
    mnuDrivingParameter_ =
        item(mnuAnalysis_, "mnuDrivingParameter", QStringLiteral("Optimizaion Parameter"));

    mnuStressAnalysis_ = command("mnuStressAnalysis", QStringLiteral("FEA"));
    mnuOptimization_ = command("mnuOptimization", QStringLiteral("Optimization"));

    connect(mnuImageCopy_, &QAction::triggered, this, &frmMain::mnuImageCopy_Click);
    connect(mnuExit_, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuWidth_, &QAction::triggered, this, &frmMain::mnuWidth_Click);
    connect(mnuMoveOrigin_, &QAction::triggered, this, &frmMain::mnuMoveOrigin_Click);
    connect(mnuClear_, &QAction::triggered, this, &frmMain::mnuClear_Click);
    connect(mnuFit_, &QAction::triggered, this, &frmMain::mnuFit_Click);
    connect(mnuShape_, &QAction::triggered, this, &frmMain::mnuShape_Click);
    connect(mnuMaterial_, &QAction::triggered, this, &frmMain::mnuMaterial_Click);
    connect(mnuFreedom_, &QAction::triggered, this, &frmMain::mnuFreedom_Click);
    connect(mnuAppliedLoad_, &QAction::triggered, this, &frmMain::mnuAppliedLoad_Click);
    connect(mnuStressAnalysis_, &QAction::triggered, this, &frmMain::mnuStressAnalysis_Click);
}

void frmMain::Form_Load() {
    // Comes first, because the status text and the captured state below are both read from the
    // model.
    model_.SetStartValues();
    ShowCaption(kMainTitle);
    SetStatusText(WidthStatusText(model_));
    SetResultMenusEnabled(false);
    // The start is what the first undo entry goes back to, and counts as saved.
    committed_ = CurrentState(ModelSnapshot::Capture(model_));
    saved_ = committed_.model;
}

// Lays out the picture boxes and labels for a new client size, then redraws. ComputeLayout works
// in layout units, so the pixel size is converted and cut to whole units first. A minimised window
// keeps its last layout_.
void frmMain::Form_Resize(QSize clientPixels) {
    if (isMinimized()) {
        setWindowTitle(QString::fromUtf8(kMinimisedCaption));
        return;
    }
    ShowCaption(kMainTitle);
    layout_ = ComputeLayout(static_cast<int>(clientPixels.width() * kUnitsPerPixel),
                            static_cast<int>(clientPixels.height() * kUnitsPerPixel));
    picCanvas_->SetPixelGeometry(LayoutRect(0, 0, layout_.canvasWidth, layout_.canvasHeight));
    picColorBar_->SetPixelGeometry(
        LayoutRect(layout_.canvasWidth, 0, layout_.colorBarWidth, layout_.canvasHeight));
    lblUpDate_->setGeometry(
        LayoutRect(0, layout_.canvasHeight, layout_.statusWidth, layout_.labelHeight));
    lblMouseXY_->setGeometry(LayoutRect(layout_.readoutLeft, layout_.canvasHeight,
                                        layout_.readoutWidth, layout_.labelHeight));
    // Uses the canvas size just put in layout_ and must run before DrawCanvas, which would
    // otherwise draw with the scale of the old size.
    RefreshView();
    DrawCanvas();
    DrawColorBar(QString::fromUtf8(kStressCaption));
    // An undo back to this state shows the drawing and the colour bar of this size.
    committed_.shown = map_->shown();
    committed_.colorBar = colorBarSurface().image();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        Form_Resize(static_cast<QResizeEvent*>(event)->size());
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Minimising only changes the caption; restoring lays everything out again.
    if (isMinimized()) {
        setWindowTitle(QString::fromUtf8(kMinimisedCaption));
    } else {
        // Restoring need not change the client size, and then no resize event would come, so the
        // layout is called for here.
        Form_Resize(client_->size());
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Asked before the run and the recording are stopped, so that a refused close does not reach
    // those steps.
    if (!ConfirmSetAside()) {
        event->ignore();
        return;
    }
    StopRun();
    CloseHistory();
    // The modeless dialogs and the chart window end with the program; an open chart would
    // otherwise keep it running as its last window.
    for (QDialog* dialog : findChildren<QDialog*>()) {
        dialog->close();
    }
    // The chart window is a plain QWidget, so the search for dialogs above does not find it.
    if (frmConvergence_ != nullptr)
        frmConvergence_->close();
    event->accept();
}

QImageSurface& frmMain::canvasSurface() {
    return map_->canvasSurface();
}
QImageSurface& frmMain::colorBarSurface() {
    return map_->colorBarSurface();
}

void frmMain::ShowFailure(const std::optional<Message>& failure) {
    if (failure) {
        ShowMessage(this, *failure);
    }
}

void frmMain::DrawCanvas() {
    ShowFailure(map_->DrawModel());
}

void frmMain::DrawStressMap() {
    ShowFailure(map_->DrawStressMap());
}

void frmMain::DrawNeuronMap() {
    ShowFailure(map_->DrawNeuronMap());
}

void frmMain::DrawColorBar(const QString& caption) {
    map_->DrawColorBar(caption.toStdString());
}

void frmMain::DrawMarker(const Marker& marker) {
    map_->DrawMarker(marker);
}

// Passes the canvas size of the last layout, so ComputeLayout must have run before. The qualified
// name is needed because this method hides the free function of the same name.
void frmMain::RefreshView() {
    ::vost::RefreshView(model_, canvasSurface(), layout_.canvasWidth, layout_.canvasHeight);
}

void frmMain::ApplyViewScale() {
    ::vost::ApplyViewScale(model_, canvasSurface());
}

void frmMain::SetStatusText(const QString& text) {
    run_->SetStatusText(text);
}
QString frmMain::StatusText() const {
    return run_->StatusText();
}

// hasResults_ and the menu entries are set together here; setting one of them alone would let the
// flag and the menu disagree.
void frmMain::SetResultMenusEnabled(bool enabled) {
    hasResults_ = enabled;
    mnuOptimization_->setEnabled(enabled);
    mnuHistory_->setEnabled(enabled);
}

// Carries out what a click action asked for. An action works on the model and describes the rest
// in its ClickResult, so message, marker, beep and drawing are handled in one place. The parts can
// come together, and either redraw or viewChanged is enough to draw the canvas again.
void frmMain::CarryOut(const ClickResult& result) {
    if (result.message) {
        ShowMessage(this, *result.message);
    }
    if (result.marker.kind != Marker::Kind::None) {
        DrawMarker(result.marker);
    }
    if (result.beep) {
        QApplication::beep();
    }
    // The scale has to be set before DrawCanvas below, or the model would appear in the old view.
    if (result.viewChanged) {
        ApplyViewScale();
    }
    if (result.redraw && !result.viewChanged) {
        // A click that changed the domain, the cells, the supports or the loads; a view that
        // only moved (Move Origin) keeps the analysis and the run's count of unchanged steps.
        ForgetKeptAnalysis();
    }
    if (result.redraw || result.viewChanged) {
        DrawCanvas();
    }
    if (result.readout) {
        lblMouseXY_->setText(Q(*result.readout));
    }
}

void frmMain::picCanvas_MouseDown(Qt::MouseButton /*button*/, Single x, Single y) {
    // Every button does the same; the mode at the moment of the press picks the one action.
    const ClickTool* tool = ClickToolOf(model_.mouseMode);
    if (tool == nullptr) {
        return;  // 0, 10 and unknown modes: a click does nothing
    }
    ClickResult result;
    // An exception must not leave a Qt event handler, so it becomes a message that takes the same
    // way as other results.
    try {
        result = tool->action(model_, x, y);
    } catch (const std::exception& error) {
        result = ClickResult{};
        result.message = UnexpectedFailure(error);
    }
    CarryOut(result);
    // Recorded after CarryOut, when the canvas already shows the change. The tool was looked up
    // before the action, so the name fits what was done even if the action changed the mode.
    RecordChange(QString::fromUtf8(tool->changeName));
}

void frmMain::picCanvas_MouseMove(Single x, Single y) {
    lblMouseXY_->setText(Q(PointerReadout(x, y)));
}

void frmMain::mnuImageCopy_Click() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(canvasSurface().image());
}

// The history is closed with the window (closeEvent), once the question about unsaved
// changes has let it close.
void frmMain::mnuExit_Click() {
    close();
}

void frmMain::mnuWidth_Click() {
    // The dialog lives in this method and exec returns once it is closed, so the callbacks cannot
    // outlive what they capture. The second one sets the scale before it draws.
    frmWidth dialog(
        model_, [this](const QString& text) { SetStatusText(text); },
        [this] {
            ForgetKeptAnalysis();  // the element size may have changed
            RefreshView();
            DrawCanvas();
        },
        this);
    dialog.exec();
}

void frmMain::mnuMoveOrigin_Click() {
    // Nothing moves yet; the mode leaves the work to the next press on the canvas, through
    // picCanvas_MouseDown.
    model_.mouseMode = mode::kMoveOrigin;
}

// The whole design domain in sight; like Move Origin a change of the view only.
void frmMain::mnuFit_Click() {
    // Without a result the view stays as it is. Otherwise the width and both origin ratios are
    // taken over together, as they describe one view.
    const auto fitted = FitDomain(model_, layout_.canvasWidth, layout_.canvasHeight);
    if (!fitted)
        return;
    model_.areaWidth = fitted->areaWidth;
    model_.originRatioX = fitted->originRatioX;
    model_.originRatioY = fitted->originRatioY;
    SetStatusText(WidthStatusText(model_));
    RefreshView();
    DrawCanvas();
}

void frmMain::mnuClear_Click() {
    if (!ConfirmSetAside())
        return;
    // The run is stopped before the model is cleared, so that no step works on a model being
    // emptied.
    StopRun();
    ForgetKeptAnalysis();
    convergence_.Clear();
    // The failure is kept and shown last, when mode, menus, history and file name are reset; a
    // message box here would interrupt the clearing halfway.
    const std::optional<Message> failure = map_->ClearModel();
    model_.mouseMode = mode::kNothing;
    SetResultMenusEnabled(false);
    CloseHistory();
    StartNewModel();
    ShowFailure(failure);
}

// A new model belongs to no file: saving it asks for one, never writes the file of the model
// before. Empty and not yet changed, it has nothing to save.
void frmMain::StartNewModel() {
    model_.modelFilePath.clear();
    setWindowFilePath(QString());
    MarkSaved();
}

void frmMain::mnuShape_Click() {
    SetStatusText(WidthStatusText(model_));
    frmShape dialog(model_, this);
    dialog.exec();
}

void frmMain::mnuMaterial_Click() {
    frmMaterial dialog(
        model_, [this](const QString& text) { SetStatusText(text); }, this);
    // Cancel leaves the kept analysis usable. OK drops it without comparing values, so confirming
    // unchanged properties also costs a new analysis.
    if (dialog.exec() == QDialog::Accepted)
        ForgetKeptAnalysis();
}

void frmMain::mnuFreedom_Click() {
    // The result of exec is not needed, as the dialog just sets a click mode. The kept analysis is
    // dropped later, in CarryOut, when a click asks for a redraw without a change of view.
    frmFreedom dialog(model_, this);
    dialog.exec();
}

void frmMain::mnuAppliedLoad_Click() {
    frmAppliedLoad dialog(
        model_, [this](const QString& text) { SetStatusText(text); }, this);
    dialog.exec();
}

// Analyses the model once and shows the stress map. A failure, whether returned or thrown, leaves
// early, before the menus, the run's driver, the convergence points or the map are touched. On
// success these are brought up to date in that order, and the map is drawn last.
void frmMain::mnuStressAnalysis_Click() {
    model_.mouseMode = mode::kNothing;
    BusyPointer busy;
    AnalysisCommandOutcome outcome;
    std::optional<Message> failure;
    try {
        // reuse_ is shared with run_, so this command and the run work with the same kept
        // analysis.
        outcome = RunAnalysisCommand(model_, &reuse_);
        failure = outcome.message();
    } catch (const std::exception& error) {
        failure = UnexpectedFailure(error);
    }
    if (failure) {
        // The model and the results of the last good analysis stay; nothing new is drawn.
        busy.Release();
        ShowMessage(this, *failure);
        return;
    }
    SetResultMenusEnabled(true);
    run_->driver().ModelChanged();
    convergence_.AddAnalysis(model_, outcome.analysis);
    const std::optional<Message> drawingFailure = map_->DrawStressMap();
    SetStatusText(Q(AnalysisStatusText(model_.volume)));
    // The busy pointer is given up before the message boxes below, so that the user does not have
    // to answer them under it. Both can appear: one for a failed drawing, then one for a doubtful
    // structure.
    busy.Release();
    ShowFailure(drawingFailure);
    if (!outcome.analysis.reliable()) {
        // The map is shown, loose cells crossed out, but a structure that is not held well
        // enough gives displacements that mean little.
        ShowMessage(this, outcome.analysis.message());
    }
}

// Shared by closeEvent, Clear Model and the destructor, so that a recording ends the same way in
// each case.
void frmMain::CloseHistory() {
    StopRecording(model_, history_);
}

}  // namespace vost
