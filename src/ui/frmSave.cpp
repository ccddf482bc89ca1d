#include "ui/frmSave.h"

#include <filesystem>
#include <system_error>

#include "model/ModelFile.h"
#include "ui/MessageBox.h"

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

std::string frmSave::CompletePath(const std::string& path) const {
    const std::filesystem::path typed(path);
    if (typed.has_filename() && !typed.has_extension())
        return path + ".model";
    return path;
}

// The file the model was read from or last saved to is its own: saving there asks nothing.
bool frmSave::ConfirmPath(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) || std::filesystem::is_directory(path, error))
        return true;  // nothing to replace; a folder is refused by the save itself
    if (!model_.modelFilePath.empty() &&
        std::filesystem::equivalent(path, model_.modelFilePath, error))
        return true;
    return AskToReplace(this, Warning(Phrase{MessageCode::SaveReplaceFile, {path}}));
}

}  // namespace vost
