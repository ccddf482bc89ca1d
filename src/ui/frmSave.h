#pragma once
// "Save Model": writes the model to the chosen file. A name without an extension gets
// ".model", so that Open model lists it; an existing file other than the model's own is
// replaced only when the user says so.
#include "ui/frmFileDialog.h"

namespace vost {

class frmSave : public frmFileDialog {
    Q_OBJECT
  public:
    explicit frmSave(ModelState& model, QWidget* parent = nullptr);

    void cmdSave_Click() { RunAction(); }

  protected:
    std::optional<Message> Act(const std::string& path) override;
    std::string CompletePath(const std::string& path) const override;
    bool ConfirmPath(const std::string& path) override;
};

}  // namespace vost
