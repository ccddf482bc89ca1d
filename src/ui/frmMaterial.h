#pragma once
// The Design Property dialog: Young's modulus, plate thickness and Poisson's ratio.
#include <QDialog>
#include <functional>

#include "model/ModelState.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vost {

class frmMaterial : public QDialog {
    Q_OBJECT
  public:
    using StatusSink = std::function<void(const QString&)>;

    // Opening ends any click mode in force. The values are taken as typed; an analysis
    // refuses material it cannot use and says why.
    frmMaterial(ModelState& model, StatusSink setStatus, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    ModelState& model_;
    StatusSink setStatus_;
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
