/*
 * Lets the user move through drives and folders, pick or type a model file name, and hand the path
 * to the action of the derived dialog. dirPath_ is the one current folder: setDirPath checks a new
 * folder, stores it and brings the drive box and both lists in line with it. The name box decides
 * the file, as a click in the file list just copies a name there. RunAction completes and confirms
 * the path, acts on it, and closes the dialog when Act reports no failure.
 */
#include "ui/frmFileDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>
#include <exception>

#include "model/ModelFile.h"
#include "ui/LayoutUnits.h"
#include "ui/MessageBox.h"

namespace vost {
namespace {

// Holds the full path of a directory line, whose visible text is indented and shows just the last
// part.
constexpr int kPathRole = Qt::UserRole;

// The directory to start in: the working directory, or that of the last model file while
// it exists.
QString StartDirectory(const ModelState& model, bool besideLastModel) {
    if (besideLastModel && !model.modelFilePath.empty()) {
        const QFileInfo info(QString::fromStdString(model.modelFilePath));
        const QString dir = info.absolutePath();
        if (QFileInfo(dir).isDir())
            return QDir::cleanPath(dir);
    }
    return QDir::cleanPath(QDir::currentPath());
}

}  // namespace

frmFileDialog::frmFileDialog(ModelState& model, const char* objectName, const char* caption,
                             int clientHeight, const char* actionName, const char* actionCaption,
                             StartIn start, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromUtf8(caption));
    SetFixedClientSize(this, 6000, clientHeight + kListsExtraHeight);
    setModal(true);

    Drive1_ = Place(new QComboBox(this), "Drive1", 120, 120, 2295, 300);
    Dir1_ = Place(new QListWidget(this), "Dir1", 120, 480, 2295, 1140 + kListsExtraHeight);
    txtFileName_ = Place(new QLineEdit(this), "txtFileName", 2520, 120, 2292, 375);
    File1_ = Place(new QListWidget(this), "File1", 2520, 480, 2295, 1170 + kListsExtraHeight);
    auto* action = Place(new QPushButton(QString::fromUtf8(actionCaption), this), actionName, 4920,
                         120, 975, 375);
    auto* exit =
        Place(new QPushButton(QStringLiteral("Cancel"), this), "cmdExit", 4920, 600, 975, 375);
    action->setDefault(true);

    connect(Drive1_, &QComboBox::currentIndexChanged, this, &frmFileDialog::Drive1_Change);
    connect(Dir1_, &QListWidget::itemActivated, this, &frmFileDialog::Dir1_Activated);
    // Both signals are needed: the arrow keys change the current item without a click, and a click
    // on the item that is already current gives no change signal, though the name box may have
    // been edited since.
    connect(File1_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { File1_Click(current); });
    connect(File1_, &QListWidget::itemClicked, this, &frmFileDialog::File1_Click);
    connect(File1_, &QListWidget::itemDoubleClicked, this, &frmFileDialog::File1_DoubleClick);
    connect(action, &QPushButton::clicked, this, &frmFileDialog::RunAction);
    connect(exit, &QPushButton::clicked, this, &frmFileDialog::cmdExit_Click);

    // The drive box must be filled first, because setDirPath selects an entry in it. The root is
    // the fallback when the start folder is refused.
    FillDrives();
    if (!setDirPath(StartDirectory(model_, start == StartIn::LastModelFolder)))
        setDirPath(QDir::rootPath());
    // Typing a name is the usual first thing to do, so the name box takes the keys.
    txtFileName_->setFocus();
}

void frmFileDialog::FillDrives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots << QDir::cleanPath(volume.rootPath());
    }
    roots.removeDuplicates();
    // The root is taken out and put back in front, so it stands once, at index 0, even if the
    // mounted volumes do not list it. SelectDriveOf falls back on that index.
    roots.removeAll(QDir::rootPath());
    roots.sort();
    roots.prepend(QDir::rootPath());
    // Filling an empty combo box selects its first entry; unblocked, this would call Drive1_Change
    // and load the root folder.
    const QSignalBlocker blocker(Drive1_);
    Drive1_->addItems(roots);
}

// Shows the drive that holds the path: the longest mount point that is a prefix of it.
void frmFileDialog::SelectDriveOf(const QString& path) {
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1_->count(); ++i) {
        const QString root = Drive1_->itemText(i);
        // With "/", "/home" and "/home/data" in the box, the path "/home/data/x" matches all three
        // and the longest, 10 characters, wins. The added "/" keeps "/homework" from matching
        // "/home".
        const bool under =
            path == root || root == QDir::rootPath() || path.startsWith(root + QLatin1Char('/'));
        if (under && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // Unblocked, the selection would reach Drive1_Change, which would leave the chosen folder for
    // the root of its drive.
    const QSignalBlocker blocker(Drive1_);
    Drive1_->setCurrentIndex(best);
}

void frmFileDialog::Drive1_Change(int index) {
    if (index < 0)
        return;
    const QString root = Drive1_->itemText(index);
    if (!setDirPath(root)) {
        // An unmounted or unreadable drive: stay where we are and show it so.
        SelectDriveOf(dirPath_);
    }
}

bool frmFileDialog::setDirPath(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    // Stored before the calls below, since both lists are read from dirPath_.
    dirPath_ = QDir::cleanPath(info.absoluteFilePath());
    SelectDriveOf(dirPath_);
    FillDirectoryList();
    FillFileList();
    return true;
}

// For "/home/work" the lines are "/", then "home" after 2 spaces, "work" after 4 spaces in bold,
// and the subfolders of "work" after 6.
void frmFileDialog::FillDirectoryList() {
    const QSignalBlocker blocker(Dir1_);
    Dir1_->clear();
    // The path from the root down to the current directory, one level per line.
    QStringList parts = dirPath_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QDir::rootPath();
    auto addLine = [this](const QString& text, const QString& fullPath, int depth) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + text, Dir1_);
        item->setData(kPathRole, fullPath);
        return item;
    };
    QListWidgetItem* current = addLine(QDir::rootPath(), path, 0);
    int depth = 0;
    for (const QString& part : parts) {
        // Below a root of "/" the first join gives "//home", which cleanPath shortens to "/home".
        path = QDir::cleanPath(path + QLatin1Char('/') + part);
        current = addLine(part, path, ++depth);
    }
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    const QStringList children =
        QDir(dirPath_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& child : children) {
        addLine(child, QDir::cleanPath(dirPath_ + QLatin1Char('/') + child), depth + 1);
    }
    Dir1_->setCurrentItem(current);
}

void frmFileDialog::FillFileList() {
    const QSignalBlocker blocker(File1_);
    File1_->clear();
    File1_->addItems(
        QDir(dirPath_).entryList({QStringLiteral("*.model")}, QDir::Files, QDir::Name));
}

void frmFileDialog::Dir1_Activated(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    // Copied out before setDirPath, which clears the list and so destroys item.
    const QString target = item->data(kPathRole).toString();
    if (!setDirPath(target))
        FillDirectoryList();  // gone meanwhile: show what is there now
}

void frmFileDialog::File1_Click(QListWidgetItem* item) {
    // A null item, sent when the list has no current line, leaves the typed name alone.
    if (item != nullptr)
        txtFileName_->setText(item->text());
}

void frmFileDialog::File1_DoubleClick(QListWidgetItem* item) {
    if (item == nullptr)
        return;
    File1_Click(item);
    RunAction();
}

std::string frmFileDialog::BuildPath() const {
    return BuildModelFilePath(dirPath_.toStdString(), txtFileName_->text().toStdString());
}

void frmFileDialog::RunAction() {
    // ConfirmPath and Act get the same completed path, so the question is about the file that is
    // then used.
    const std::string path = CompletePath(BuildPath());
    if (!ConfirmPath(path))
        return;
    std::optional<Message> failure;
    try {
        failure = Act(path);
    } catch (const std::exception&) {
        // The file routines report their failures; this only keeps a surprise from ending
        // the program.
        failure = Message{MessageCode::TitleModelFile, {Phrase{MessageCode::FileOpenError, {}}}};
    }
    if (failure) {
        ShowMessage(this, *failure);
        return;
    }
    accept();
}

void frmFileDialog::cmdExit_Click() {
    reject();
}

}  // namespace vost
