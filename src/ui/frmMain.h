#pragma once
#include <string>
// The main window: the one model of the process, the canvas and colour bar, the status and
// read-out labels, the optimisation timer and the menu bar. It maps menu commands and canvas
// events to the core operations and carries out what they return.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

#include "model/Feedback.h"
#include "model/ModelState.h"
#include "optimize/AnalysisReuse.h"
#include "optimize/ConvergenceHistory.h"
#include "optimize/HistoryFile.h"
#include "optimize/RunDriver.h"
#include "optimize/StoppingRules.h"
#include "ui/MapView.h"
#include "ui/ModelChange.h"
#include "ui/RunController.h"
#include "view/ViewGeometry.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QUndoStack;

namespace vost {

class PictureBox;
struct ExportFileType;
class frmOptimization;
class frmConvergence;
class QImageSurface;

inline constexpr const char* kMainTitle =
    "Vintrel Optimization for Shape and Topology      KORVAL Lab., Tavel univ.";
// The caption after a model file was read ("by" before the laboratory).
inline constexpr const char* kOpenedTitle =
    "Vintrel Optimization for Shape and Topology      by KORVAL Lab., Tavel univ.";
inline constexpr const char* kMinimisedCaption = "POST";
inline constexpr const char* kStressCaption = "stress(MPa)";

class frmMain : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    ModelState& model() { return model_; }
    const ModelState& model() const { return model_; }

    // Drawing. Each shows its failure in a message box and leaves what was drawn.
    void DrawCanvas();
    void DrawStressMap();  // stressMax, stressMin, cellStress
    void DrawNeuronMap();  // cellPotential
    void DrawColorBar(const QString& caption);
    void DrawMarker(const Marker& marker);
    // The view from the ratios and the canvas size of the last layout; the caller redraws.
    void RefreshView();
    void ApplyViewScale();

    // Status line, menu flags, timer, picture boxes.
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // mnuOptimization and mnuHistory: available only after a completed analysis.
    void SetResultMenusEnabled(bool enabled);
    QTimer* tmrOpt() const { return run_->timer(); }
    PictureBox* picCanvas() const { return picCanvas_; }
    PictureBox* picColorBar() const { return picColorBar_; }
    QImageSurface& canvasSurface();
    QImageSurface& colorBarSurface();
    const WindowLayout& layout() const { return layout_; }
    // The iteration history file, open while model().historyOn is set.
    HistoryFile& history() { return history_; }

    // What a click tool returned: message, marker, beep, view, redraw, read-out.
    void CarryOut(const ClickResult& result);

    // Canvas events, positions in model millimetres.
    void picCanvas_MouseDown(Qt::MouseButton button, Single x, Single y);
    void picCanvas_MouseMove(Single x, Single y);

    // Menu commands.
    void mnuImageCopy_Click();
    void mnuExit_Click();
    void mnuWidth_Click();
    void mnuMoveOrigin_Click();
    void mnuFit_Click();  // appended to the Graphic menu
    void mnuClear_Click();
    void mnuShape_Click();
    void mnuMaterial_Click();
    void mnuFreedom_Click();
    void mnuAppliedLoad_Click();
    void mnuStressAnalysis_Click();

    // Optimisation, history, read-out and graphics dialogs, model files (frmMainOptimization.cpp).
    void Optimization() { run_->Step(); }  // rule, analysis, map of imageMode, status text
    void mnuOptimization_Click();
    void mnuDrivingParameter_Click();
    void mnuValueIndicator_Click();
    void mnuImageIndicator_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuHistory_Click();
    // Exports, appended to the File menu (frmMainExport.cpp). Without the results of a
    // completed analysis each refuses with a message.
    void mnuExportVtu_Click();
    void mnuExportDxf_Click();
    void mnuExportOutlineSvg_Click();
    void mnuExportMapSvg_Click();
    // autoRun -1 and the timer at 1 ms / autoRun 0 and the timer stopped. Tell reports the
    // steps of the run that did not converge, once; Quiet is for commands that replace the
    // model.
    using StopReport = RunController::StopReport;
    void StartAutomatic() { run_->Start(); }
    void StopAutomatic(StopReport report) { run_->Stop(report); }
    // Moves a modeless dialog below or beside this window, clear of the map.
    void PlaceBesideMainWindow(QWidget* dialog);
    // Stops the run and closes the run control: Clear Model, reading a model, closing.
    void StopRun();
    // The map of imageMode: DrawStressMap or DrawNeuronMap.
    void DrawImageMap();
    // What the window does after a model file was read.
    void ModelFileRead();
    // tmrOpt's interval in ms while it runs, 0 while it is stopped.
    int TimerInterval() const { return run_->TimerInterval(); }

    // Undo, unsaved changes and files from outside (frmMainDesktop.cpp).
    // Every change to the model since the last entry becomes one entry of the undo history,
    // named `text`; nothing happens when the model is as the last entry left it. Every menu
    // command, canvas click, single step and the end of an automatic run call this. While a
    // run goes on only the run itself is recorded (kAutomaticRunEntry): what happens meanwhile
    // belongs to its entry, not to the command that happened to come first.
    // The model now is what its file holds (just read or saved): not modified, first in the
    // recent list.
    void NoteModelFile();
    void RecordChange(const QString& text);
    QUndoStack* undoStack() const { return undoStack_; }
    void mnuUndo_Click();
    void mnuRedo_Click();
    // Whether the model differs from the one last saved or read (what a model file holds).
    bool ModelChangedSinceSaved();
    // Asks whether to save a changed model first; false when the user cancels or the save
    // fails. True without a question when nothing changed.
    bool ConfirmSetAside();
    // Reads a model file as Open model does, without a dialog: the argument at start, a
    // dropped file, the recent list. A file that cannot be read shows its message and
    // leaves the model as it was.
    bool OpenModelFile(const QString& path);
    // The recent-files entries of the File menu, refreshed from the settings.
    void RefreshRecentMenu();
    // The most entries the undo history keeps.
    static constexpr int kUndoLimit = 20;

    // Watching and steering a run (frmMainRun.cpp). "Optimization" is a command of its own,
    // so the two items are in the "Run" menu right after it.
    void mnuStoppingRules_Click();     // the stopping rules of automatic runs, modal
    void mnuConvergenceChart_Click();  // the convergence chart window, modeless
    // Drops the kept analysis and what the run watch knows of unchanged steps. Every change to
    // the model outside a step calls it: edits (through DrawCanvas), the parameter dialogs,
    // file reads, Clear Model, undo and redo.
    void ForgetKeptAnalysis();
    AnalysisReuse& analysisReuse() { return reuse_; }
    const ConvergenceHistory& convergence() const { return convergence_; }
    const StoppingRules& stoppingRules() const { return run_->driver().rules(); }
    void SetStoppingRules(const StoppingRules& rules);
    const RunWatch& runWatch() const { return run_->driver().watch(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void Form_Load();
    void BuildMenus();
    void BuildExportMenu();
    // Asks for the file name and writes it with `write(path)`, showing its failure.
    template <class Write>
    void ExportTo(const ExportFileType& type, Write write);
    // Lays out the client area of the given pixel size and redraws model and colour bar.
    void Form_Resize(QSize clientPixels);
    void ShowFailure(const std::optional<Message>& failure);
    // Stops recording the iteration history, if it is on, and closes its file.
    void CloseHistory();

    bool hasResults_ = false;  // a completed analysis; the result menus are enabled
    void ConnectRunControl();

    void BuildEditMenu();
    void BuildRecentMenu();
    void RecordEveryCommand();
    void ApplyState(const WindowState& state);
    WindowState CurrentState(std::shared_ptr<const ModelSnapshot> snapshot) const;
    void MarkSaved();
    void StartNewModel();
    void UpdateModified();
    // The window caption, with the placeholder of the modified mark while the model
    // has unsaved changes.
    void ShowCaption(const char* caption);
    bool SaveBeforeSetAside();
    // Ends an automatic run and records it as one entry.
    void FinishRun();

    ModelState model_;
    HistoryFile history_;
    WindowLayout layout_;

    QWidget* client_ = nullptr;
    PictureBox* picCanvas_ = nullptr;
    PictureBox* picColorBar_ = nullptr;
    QLabel* lblUpDate_ = nullptr;
    QLabel* lblMouseXY_ = nullptr;

    QMenu* mnuFile_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuSave_ = nullptr;
    QAction* mnuImageCopy_ = nullptr;
    QAction* mnuHistory_ = nullptr;
    QAction* mnuExit_ = nullptr;
    QAction* mnuExportVtu_ = nullptr;
    QAction* mnuExportDxf_ = nullptr;
    QAction* mnuExportOutlineSvg_ = nullptr;
    QAction* mnuExportMapSvg_ = nullptr;
    QMenu* mnuGraphicArea_ = nullptr;
    QAction* mnuWidth_ = nullptr;
    QAction* mnuMoveOrigin_ = nullptr;
    QAction* mnuImageIndicator_ = nullptr;
    QAction* mnuValueIndicator_ = nullptr;
    QAction* mnuClear_ = nullptr;
    QAction* mnuFit_ = nullptr;
    QAction* mnuShape_ = nullptr;
    QMenu* mnuAnalysis_ = nullptr;
    QAction* mnuMaterial_ = nullptr;
    QAction* mnuFreedom_ = nullptr;
    QAction* mnuAppliedLoad_ = nullptr;
    QAction* mnuDrivingParameter_ = nullptr;
    QAction* mnuStressAnalysis_ = nullptr;
    QAction* mnuOptimization_ = nullptr;
    QPointer<frmOptimization> frmOptimization_;
    // The run's rules menu and chart window (frmMainRun.cpp).
    void BuildRunMenu();
    AnalysisReuse reuse_;
    ConvergenceHistory convergence_;
    // The canvas and colour bar with what they show; the timer, the steps and the status line.
    std::unique_ptr<MapView> map_;
    RunController* run_ = nullptr;
    QMenu* mnuRun_ = nullptr;
    QAction* mnuStoppingRules_ = nullptr;
    QAction* mnuConvergenceChart_ = nullptr;
    QPointer<frmConvergence> frmConvergence_;

    QUndoStack* undoStack_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QAction* mnuUndo_ = nullptr;
    QAction* mnuRedo_ = nullptr;
    QMenu* mnuRecent_ = nullptr;
    WindowState committed_;                       // the state the last entry left
    std::shared_ptr<const ModelSnapshot> saved_;  // the model last saved or read
    const char* caption_ = kMainTitle;
    bool replacingModel_ = false;  // a file read is under way: the run it stops is gone
};

}  // namespace vost
