#pragma once
// "Save Model": writes the model to the chosen file, replacing an existing one.
#include "ui/frmFileDialog.h"

namespace vost {

class frmSave : public frmFileDialog {
    Q_OBJECT
  public:
    explicit frmSave(ModelState& model, QWidget* parent = nullptr);

    void cmdSave_Click() { RunAction(); }

  protected:
    std::optional<Message> Act(const std::string& path) override;
};

}  // namespace vost
