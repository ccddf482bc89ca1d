#pragma once
// The Design Property dialog: Young's modulus, plate thickness and Poisson's ratio.
#include "model/ModelState.h"
#include "ui/ValueDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vost {

class frmMaterial : public ValueDialog {
    Q_OBJECT
  public:
    // Opening ends any click mode in force. The values are taken as typed; an analysis
    // refuses material it cannot use and says why.
    frmMaterial(ModelState& model, StatusSink setStatus, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    QLabel* Label1;
    QLabel* Label4;
    QLineEdit* txtThickness;
    QLabel* Label6;
    QLabel* Label5;
    QLineEdit* txtEmod;
    QLabel* Label7;
    QLabel* Label3;
    QLineEdit* txtPoison;
    QPushButton* cmdOK;
    QPushButton* cmdExit;
};

// "ヤング率 = " E "MPa  板厚 = " t "mm  ポアソン比 = " nu
QString MaterialStatusText(const ModelState& model);

}  // namespace vost
