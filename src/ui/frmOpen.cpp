/*
 * Reads the chosen file into the shared model, stores its path there and then tells the owner
 * through a callback.
 */
#include "ui/frmOpen.h"

#include <utility>

#include "model/ModelFile.h"

namespace vost {

frmOpen::frmOpen(ModelState& model, std::function<void()> modelRead, QWidget* parent)
    : frmFileDialog(model, "frmOpen", "Open Model", 1710, "cmdOpen", "Open",
                    StartIn::LastModelFolder, parent),
      modelRead_(std::move(modelRead)) {}

std::optional<Message> frmOpen::Act(const std::string& path) {
    // On failure neither the stored path nor the callback is reached.
    if (auto failure = ReadModelFile(model_, path))
        return failure;
    // Set before the callback, because frmMain::ModelFileRead passes this path to the window.
    model_.modelFilePath = path;
    if (modelRead_)
        modelRead_();
    return std::nullopt;
}

}  // namespace vost
