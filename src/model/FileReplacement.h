#pragma once
// Writing a whole text over a file so that the file stays the file it was: a symbolic link
// keeps pointing where it did (the file it names is written), an existing file keeps its
// permissions and, where the user may keep them, its owner and group. The text goes to a
// temporary file beside the target that is renamed over it once complete, so a failure
// leaves the old file as it was. When the folder refuses the temporary file but the file
// itself is writable, the file is cut to nothing and written in place instead; a failure
// then is reported as having left the file incomplete (a prefix of the new text, never new
// text followed by old). POSIX.
#include <optional>
#include <string>

#include "model/MessageCatalog.h"

namespace vost {

enum class ReplaceFailure {
    NotAFile,  // the path (or what its links point to) is a directory or a device
    LinkLoop,  // symbolic links that lead in a circle or too deep
    WriteProtected,
    CannotCreate,    // no file yet and the folder refuses one
    NotWritten,      // the write failed; the old file is unchanged
    LeftIncomplete,  // the in-place write failed part-way: the file is damaged
};

struct ReplaceResult {
    std::optional<ReplaceFailure> failure;
    bool inPlace = false;  // written over the file itself, not by rename
    int error = 0;         // the errno of the call that failed, 0 when none
};

// The file that `path` names once symbolic links are followed (a dangling link gives the
// path it points to); nullopt for a loop or more than 40 links.
std::optional<std::string> FollowLinks(const std::string& path);

// Writes `text` as the whole content of the file `path` names.
ReplaceResult ReplaceFileContents(const std::string& path, const std::string& text);

// The system's reason for a failure, as strerror gives it ("No space left on device"); a
// device or folder in the path's place gives "not a regular file" or "Is a directory".
std::string ReplaceFailureReason(const ReplaceResult& result);

// "cannot write PATH: REASON", and for a failed write in place what is left of the file.
Phrase ReplaceFailureLine(const std::string& path, const ReplaceResult& result);

// The line that tells why `path` was not written, with the system's reason in parentheses
// when one is given; the caller says what a LeftIncomplete file means for it (this gives the
// line of NotWritten for it).
Phrase ReplaceFailurePhrase(ReplaceFailure failure, const std::string& path,
                            const std::string& reason = {});
// The same in Japanese.
std::string ReplaceFailureText(ReplaceFailure failure, const std::string& path);

}  // namespace vost
