#pragma once
// The Freedom Conditions dialog: chooses the support that later clicks give to nodes.
#include <QDialog>

#include "model/ModelState.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace vost {

class frmFreedom : public QDialog {
    Q_OBJECT
  public:
    // Opening ends any click mode in force, whether the dialog is then confirmed or not.
    explicit frmFreedom(ModelState& model, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    ModelState& model_;
    QLabel* Label1;
    QRadioButton* optFixX;
    QRadioButton* optFixY;
    QRadioButton* optFixXY;
    QRadioButton* optFree;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

}  // namespace vost
