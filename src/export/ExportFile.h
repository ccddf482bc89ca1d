#pragma once
// Writing an exported file: the whole text at once over the file (ReplaceFileContents: by a
// temporary file renamed over it, links followed, permissions kept). A failed write leaves
// no partial file: an old file stays as it was, and the rare in-place write that fails
// part-way removes what it left.
#include <optional>
#include <string>

#include "model/Feedback.h"

namespace vost {

std::optional<Message> WriteExportFile(const std::string& path, const std::string& text);

}  // namespace vost
