// The main window as a desktop program: the undo history of the Edit menu, the question
// before unsaved changes are thrown away, the modified mark in the caption, model files from
// the command line, from a drop and from the recent list.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <exception>

#include "image/QImageSurface.h"
#include "model/ModelFile.h"
#include "ui/MessageBox.h"
#include "ui/PictureBox.h"
#include "ui/RecentFiles.h"
#include "ui/frmMain.h"
#include "ui/frmSave.h"

namespace vost {

namespace {

// The first local "*.model" file among the dropped ones, empty when there is none.
QString DroppedModel(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (file.suffix().compare(QStringLiteral("model"), Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    }
    return {};
}

}  // namespace

void frmMain::BuildEditMenu() {
    undoStack_ = new QUndoStack(this);
    undoStack_->setObjectName(QStringLiteral("undoStack"));
    undoStack_->setUndoLimit(kUndoLimit);

    mnuEdit_ = new QMenu(QStringLiteral("Edit"), this);
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit_->menuAction()->setObjectName(QStringLiteral("mnuEditAction"));
    // Right after File, as on every desktop.
    menuBar()->insertMenu(mnuGraphicArea_->menuAction(), mnuEdit_);

    mnuUndo_ = mnuEdit_->addAction(QStringLiteral("Undo"));
    mnuUndo_->setObjectName(QStringLiteral("mnuUndo"));
    mnuUndo_->setShortcut(QKeySequence::Undo);
    mnuRedo_ = mnuEdit_->addAction(QStringLiteral("Redo"));
    mnuRedo_->setObjectName(QStringLiteral("mnuRedo"));
    mnuRedo_->setShortcut(QKeySequence::Redo);
    mnuUndo_->setEnabled(false);
    mnuRedo_->setEnabled(false);

    connect(undoStack_, &QUndoStack::canUndoChanged, mnuUndo_, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, mnuRedo_, &QAction::setEnabled);
    // The stack clears itself, and says so, while the window is being destroyed: the slots
    // hold the actions themselves, not the half-destroyed window.
    connect(
        undoStack_, &QUndoStack::undoTextChanged, mnuUndo_, [undo = mnuUndo_](const QString& text) {
            undo->setText(text.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + text);
        });
    connect(
        undoStack_, &QUndoStack::redoTextChanged, mnuRedo_, [redo = mnuRedo_](const QString& text) {
            redo->setText(text.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + text);
        });
    connect(mnuUndo_, &QAction::triggered, this, &frmMain::mnuUndo_Click);
    connect(mnuRedo_, &QAction::triggered, this, &frmMain::mnuRedo_Click);
}

void frmMain::BuildRecentMenu() {
    mnuFile_->addSeparator()->setObjectName(QStringLiteral("separaterRecent"));
    mnuRecent_ = mnuFile_->addMenu(QStringLiteral("Recent models"));
    mnuRecent_->setObjectName(QStringLiteral("mnuRecent"));
    mnuRecent_->menuAction()->setObjectName(QStringLiteral("mnuRecentAction"));
    RefreshRecentMenu();
}

void frmMain::RefreshRecentMenu() {
    // An entry may be the one being triggered: it goes once its signal has returned.
    for (QAction* old : mnuRecent_->actions()) {
        mnuRecent_->removeAction(old);
        old->deleteLater();
    }
    const QStringList files = RecentFiles::Load();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* entry = mnuRecent_->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        entry->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        entry->setData(path);
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!ConfirmSetAside())
                return;
            if (!OpenModelFile(path) && !QFileInfo::exists(path)) {
                RecentFiles::Remove(path);
                RefreshRecentMenu();
            }
        });
    }
    mnuRecent_->menuAction()->setEnabled(!files.isEmpty());
}

// Runs after the command's own handler (connected later), so each command that changed the
// model becomes one entry named after it.
void frmMain::RecordEveryCommand() {
    for (QAction* action : findChildren<QAction*>()) {
        if (action == mnuUndo_ || action == mnuRedo_ || action == mnuExit_ ||
            action->menu() != nullptr || action->isSeparator()) {
            continue;
        }
        connect(action, &QAction::triggered, this,
                [this, action] { RecordChange(action->text()); });
    }
}

WindowState frmMain::CurrentState(std::shared_ptr<const ModelSnapshot> snapshot) const {
    std::shared_ptr<const ConvergenceHistory> convergence = committed_.convergence;
    if (convergence == nullptr || convergence->generation() != convergence_.generation() ||
        convergence->size() != convergence_.size()) {
        convergence = std::make_shared<const ConvergenceHistory>(convergence_);
    }
    return WindowState{std::move(snapshot),
                       map_->shown(),
                       hasResults_,
                       StatusText(),
                       picColorBar_->surface().image(),
                       std::move(convergence),
                       run_->driver().rules(),
                       model_.modelFilePath};
}

void frmMain::RecordChange(const QString& text) {
    if (undoStack_ == nullptr || committed_.model == nullptr)
        return;
    if (model_.autoRun != kFalse && text != QLatin1String(kAutomaticRunEntry))
        return;
    std::shared_ptr<const ModelSnapshot> snapshot =
        ModelSnapshot::Capture(model_, committed_.model.get());
    const bool sameModel = snapshot->SameAs(*committed_.model);
    if (sameModel)
        snapshot = committed_.model;
    WindowState now = CurrentState(std::move(snapshot));
    if (sameModel && now.rules == committed_.rules) {
        // Only the display moved on (a map drawn, a status text): the next entry starts here.
        committed_ = std::move(now);
        return;
    }
    WindowState before = committed_;
    committed_ = std::move(now);
    undoStack_->push(new ModelChange(text, std::move(before), committed_,
                                     [this](const WindowState& state) { ApplyState(state); }));
    UpdateModified();
}

void frmMain::ApplyState(const WindowState& state) {
    const Single shownWidth = model_.areaWidth;
    state.model->RestoreInto(model_);
    model_.modelFilePath = state.filePath;
    setWindowFilePath(QString::fromStdString(state.filePath));
    ForgetKeptAnalysis();
    if (state.convergence != nullptr)
        convergence_.Restore(*state.convergence);
    SetStoppingRules(state.rules);
    committed_ = state;
    if (!state.results) {
        // A model without results has no run and no history going on with it.
        replacingModel_ = true;
        StopRun();
        replacingModel_ = false;
        CloseHistory();
    }
    // A width back to another one lays the view out again, as the Width dialog does; otherwise
    // the origin stays where the user sees it.
    if (model_.areaWidth != shownWidth)
        RefreshView();
    else
        ApplyViewScale();
    switch (state.shown) {
        case WindowState::Shown::Model:
            DrawCanvas();
            break;
        case WindowState::Shown::StressMap:
            DrawStressMap();
            break;
        case WindowState::Shown::NeuronMap:
            DrawNeuronMap();
            break;
    }
    if (state.shown == WindowState::Shown::Model) {
        colorBarSurface().RestoreImage(state.colorBar);
        picColorBar_->update();
    }
    SetResultMenusEnabled(state.results);
    SetStatusText(state.status);
    UpdateModified();
}

void frmMain::FinishRun() {
    if (model_.autoRun != kFalse)
        StopAutomatic(StopReport::Tell);  // records the run
}

void frmMain::mnuUndo_Click() {
    if (run_->stepping())
        return;
    FinishRun();
    undoStack_->undo();
}

void frmMain::mnuRedo_Click() {
    if (run_->stepping())
        return;
    FinishRun();
    undoStack_->redo();
}

void frmMain::MarkSaved() {
    saved_ = ModelSnapshot::Capture(model_, committed_.model.get());
    UpdateModified();
}

void frmMain::UpdateModified() {
    if (!isMinimized())
        ShowCaption(caption_);
}

void frmMain::ShowCaption(const char* caption) {
    caption_ = caption;
    const bool modified = committed_.model != nullptr && saved_ != nullptr &&
                          !committed_.model->SameStoredModel(*saved_);
    // The placeholder only while modified: an unchanged model's caption stays exactly as it is.
    setWindowTitle(QString::fromUtf8(caption) + (modified ? QStringLiteral("[*]") : QString()));
    setWindowModified(modified);
}

bool frmMain::ModelChangedSinceSaved() {
    if (saved_ == nullptr)
        return false;
    const auto now = ModelSnapshot::Capture(model_, committed_.model.get());
    return !now->SameStoredModel(*saved_);
}

bool frmMain::ConfirmSetAside() {
    if (!ModelChangedSinceSaved())
        return true;
    switch (AskToSave(this, Warning(MessageCode::SaveChanges))) {
        case SaveChoice::Save:
            return SaveBeforeSetAside();
        case SaveChoice::Discard:
            return true;
        case SaveChoice::Cancel:
            break;
    }
    return false;
}

// Into the file the model came from or was last saved to; a model without one goes through
// the Save dialog, whose Cancel cancels the command too.
bool frmMain::SaveBeforeSetAside() {
    if (model_.modelFilePath.empty()) {
        frmSave dialog(model_, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    } else if (auto failure = WriteModelFile(model_, model_.modelFilePath)) {
        ShowMessage(this, *failure);
        return false;
    }
    NoteModelFile();
    return true;
}

void frmMain::NoteModelFile() {
    MarkSaved();
    RecentFiles::Add(QString::fromStdString(model_.modelFilePath));
    RefreshRecentMenu();
}

bool frmMain::OpenModelFile(const QString& given) {
    // As the Open dialog gives it: the whole path, so that the recent list and the next
    // dialog find the file from any working directory.
    const QString path = QFileInfo(given).absoluteFilePath();
    if (model_.autoRun != kFalse)
        RecordChange(QString::fromLatin1(kAutomaticRunEntry));  // the run so far, before it is gone
    std::optional<Message> failure;
    try {
        failure = ReadModelFile(model_, path.toStdString());
    } catch (const std::exception&) {
        failure = Message{MessageCode::TitleModelFile, {Phrase{MessageCode::FileOpenError, {}}}};
    }
    if (failure) {
        ShowMessage(this, *failure);
        return false;
    }
    model_.modelFilePath = path.toStdString();
    ModelFileRead();
    return true;
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedModel(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString path = DroppedModel(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has returned: the source of the drag must not wait for the question.
    QTimer::singleShot(0, this, [this, path] {
        if (ConfirmSetAside())
            OpenModelFile(path);
    });
}

}  // namespace vost
