#pragma once
// The shared body of the Open and Save dialogs: a drive list of the mounted file systems, a
// directory list that shows the path down to the current directory and its subdirectories
// (double-click or Enter moves there), a file-name box and the list of "*.model" files.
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
    QString dirPath() const { return dirPath_; }
    // Moves the directory list (and with it the file list); a path that is no directory
    // leaves both as they are and returns false.
    bool setDirPath(const QString& path);

    // The model file path the action button would use.
    std::string BuildPath() const;

    void cmdExit_Click();

  protected:
    frmFileDialog(ModelState& model, const char* objectName, const char* caption, int clientHeight,
                  const char* actionName, const char* actionCaption, QWidget* parent);

    // Reads or writes the file; nullopt on success, then the dialog closes.
    virtual std::optional<Message> Act(const std::string& path) = 0;
    void RunAction();

    ModelState& model_;

  private:
    void FillDrives();
    void SelectDriveOf(const QString& path);
    void Drive1_Change(int index);
    void Dir1_Activated(QListWidgetItem* item);
    void File1_Click(QListWidgetItem* item);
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
