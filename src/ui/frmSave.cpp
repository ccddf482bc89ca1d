#include "ui/frmSave.h"

#include "model/ModelFile.h"

namespace vost {

frmSave::frmSave(ModelState& model, QWidget* parent)
    : frmFileDialog(model, "frmSave", "Save Model", 1695, "cmdSave", "Save",
                    StartIn::WorkingDirectory, parent) {}

// The path is kept only once the file is written, so a failed save leaves the model as it
// was (the next dialog still starts beside the last good file).
std::optional<Message> frmSave::Act(const std::string& path) {
    if (auto failure = WriteModelFile(model_, path))
        return failure;
    model_.modelFilePath = path;
    return std::nullopt;
}

}  // namespace vost
