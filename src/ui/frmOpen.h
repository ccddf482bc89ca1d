#pragma once
// "Open Model": reads a model file; the model is replaced only by a complete, consistent
// file, and the main window then shows it.
#include <functional>

#include "ui/frmFileDialog.h"

namespace vost {

class frmOpen : public frmFileDialog {
    Q_OBJECT
  public:
    // modelRead runs after a successful read, before the dialog closes: the window refreshes
    // the view, redraws, sets its caption, disables the optimisation and closes the history.
    frmOpen(ModelState& model, std::function<void()> modelRead, QWidget* parent = nullptr);

    void cmdOpen_Click() { RunAction(); }

  protected:
    std::optional<Message> Act(const std::string& path) override;

  private:
    std::function<void()> modelRead_;
};

}  // namespace vost
