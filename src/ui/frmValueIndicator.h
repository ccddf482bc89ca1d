#pragma once
// Chooses what a click on the canvas reads: displacement, stress, load or potential.
#include <QDialog>

#include "model/ModelState.h"

class QRadioButton;

namespace vost {

class frmValueIndicator : public QDialog {
    Q_OBJECT
  public:
    explicit frmValueIndicator(ModelState& model, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    ModelState& model_;
    QRadioButton* optDisplacementValue_ = nullptr;
    QRadioButton* optStressValue_ = nullptr;
    QRadioButton* optLoadValue_ = nullptr;
    QRadioButton* optNeuronValue_ = nullptr;
    QRadioButton* optDoNot_ = nullptr;
};

}  // namespace vost
