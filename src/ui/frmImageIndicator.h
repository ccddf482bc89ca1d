#pragma once
// Chooses which contour map the canvas shows: von Mises stress or potential.
#include <QDialog>
#include <functional>

#include "model/ModelState.h"

class QRadioButton;

namespace vost {

class frmImageIndicator : public QDialog {
    Q_OBJECT
  public:
    // drawMap draws the map of the model's imageMode on the canvas (and reports a failure).
    frmImageIndicator(ModelState& model, std::function<void()> drawMap, QWidget* parent = nullptr);

    void cmdOK_Click();
    void cmdExit_Click();

  private:
    ModelState& model_;
    std::function<void()> drawMap_;
    QRadioButton* optStressValue_ = nullptr;
    QRadioButton* optNeuronValue_ = nullptr;
};

}  // namespace vost
