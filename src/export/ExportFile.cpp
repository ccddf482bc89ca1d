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
    switch (*result.failure) {
        case ReplaceFailure::NotAFile:
            return ExportWriteFailure("ファイルではありません: " + path);
        case ReplaceFailure::LinkLoop:
            return ExportWriteFailure("シンボリックリンクをたどれません (循環しています): " + path);
        case ReplaceFailure::WriteProtected:
            return ExportWriteFailure("ファイルに書き込めません (書き込み禁止): " + path);
        case ReplaceFailure::CannotCreate:
            return ExportWriteFailure("ファイルを作成できません: " + path);
        case ReplaceFailure::LeftIncomplete: {
            std::error_code ec;
            std::filesystem::remove(FollowLinks(path).value_or(path), ec);
            return ExportWriteFailure("書き込みが途中で失敗したため、ファイルを削除しました: " +
                                      path);
        }
        case ReplaceFailure::NotWritten:
            break;
    }
    return ExportWriteFailure("ファイルを書き込めませんでした: " + path);
}

}  // namespace vost
