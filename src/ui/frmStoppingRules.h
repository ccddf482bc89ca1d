#pragma once
// The stopping rules of automatic runs: a budget of steps, and a count of steps in a row that
// switch no cell. Modal; OK takes both, Cancel changes nothing.
#include <QDialog>

#include "optimize/StoppingRules.h"

class QCheckBox;
class QSpinBox;

namespace vost {

class frmStoppingRules : public QDialog {
    Q_OBJECT
  public:
    explicit frmStoppingRules(const StoppingRules& rules, QWidget* parent = nullptr);

    // The rules as the controls now set them.
    StoppingRules rules() const;

  private:
    QCheckBox* chkStepBudget_ = nullptr;
    QSpinBox* txtStepBudget_ = nullptr;
    QCheckBox* chkStable_ = nullptr;
    QSpinBox* txtStable_ = nullptr;
};

}  // namespace vost
