#pragma once
// The Applied Load dialog: the force components that later clicks put on nodes, and whether
// clicks apply them.
#include "model/ModelState.h"
#include "ui/ValueDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vost {

class frmAppliedLoad : public ValueDialog {
    Q_OBJECT
  public:
    // Opening ends any click mode in force. setStatus shows the confirmed components in the
    // main window's status line.
    frmAppliedLoad(ModelState& model, StatusSink setStatus, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    QLabel* Label1;
    QLineEdit* txtLoadX;
    QLabel* Label3;
    QLabel* Label2;
    QLineEdit* txtLoadY;
    QLabel* Label4;
    QRadioButton* optLoadOn;
    QRadioButton* optLoadOff;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

// "x方向荷重成分 = " loadX "N   y方向荷重成分 = " loadY "N"
QString LoadStatusText(const ModelState& model);

}  // namespace vost
