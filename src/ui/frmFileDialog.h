#pragma once
// The shared body of the Open and Save dialogs: a drive list of the mounted file systems, a
// directory list that shows the path down to the current directory and its subdirectories
// (double-click or Enter moves there), a file-name box and the list of "*.model" files (a
// double-click on one opens or saves it). A name typed as an absolute path is taken as it is.
#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "model/Feedback.h"
#include "model/ModelState.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vost {

class frmFileDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kListsExtraHeight = 3000;  // layout units

    QString dirPath() const { return dirPath_; }
    // Moves the directory list (and with it the file list); a path that is no directory
    // leaves both as they are and returns false.
    bool setDirPath(const QString& path);

    // The model file path the action button would use.
    std::string BuildPath() const;

    void cmdExit_Click();

  protected:
    enum class StartIn {
        WorkingDirectory,  // the current directory of the process
        LastModelFolder,   // that of the last model file, if it still exists
    };
    // clientHeight is the layout's; the two lists and the dialog are kListsExtraHeight
    // taller, so that the lists show more than four lines.
    frmFileDialog(ModelState& model, const char* objectName, const char* caption, int clientHeight,
                  const char* actionName, const char* actionCaption, StartIn start,
                  QWidget* parent);

    // Reads or writes the file; nullopt on success, then the dialog closes.
    virtual std::optional<Message> Act(const std::string& path) = 0;
    // The path Act gets from the one typed (BuildPath).
    virtual std::string CompletePath(const std::string& path) const { return path; }
    // Whether to go on with the path; false keeps the dialog open as it is.
    virtual bool ConfirmPath(const std::string& /*path*/) { return true; }
    void RunAction();

    ModelState& model_;

  private:
    void FillDrives();
    void SelectDriveOf(const QString& path);
    void Drive1_Change(int index);
    void Dir1_Activated(QListWidgetItem* item);
    void File1_Click(QListWidgetItem* item);
    void File1_DoubleClick(QListWidgetItem* item);
    void FillDirectoryList();
    void FillFileList();

    QString dirPath_;
    QComboBox* Drive1_ = nullptr;
    QListWidget* Dir1_ = nullptr;
    QLineEdit* txtFileName_ = nullptr;
    QListWidget* File1_ = nullptr;
    bool settingDrive_ = false;
};

}  // namespace vost
