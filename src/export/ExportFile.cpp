#include "export/ExportFile.h"

#include <filesystem>
#include <system_error>

#include "export/ExportChecks.h"
#include "model/FileReplacement.h"

namespace vost {

std::optional<Message> WriteExportFile(const std::string& path, const std::string& text) {
    const ReplaceResult result = ReplaceFileContents(path, text);
    if (!result.failure) {
        return std::nullopt;
    }
    if (*result.failure == ReplaceFailure::LeftIncomplete) {
        // An export is made again at will: a damaged file is worse than none.
        std::error_code ec;
        std::filesystem::remove(FollowLinks(path).value_or(path), ec);
        return ExportWriteFailure(
            Phrase{MessageCode::ExportRemovedIncomplete, {path, ReplaceFailureReason(result)}});
    }
    return ExportWriteFailure(
        ReplaceFailurePhrase(*result.failure, path, ReplaceFailureReason(result)));
}

}  // namespace vost
