#pragma once
// Which system error a refused file stands for, so that Python raises the matching OSError
// (FileNotFoundError, PermissionError, IsADirectoryError, ...) with the file's name.
#include <optional>
#include <string>

#include "PyFailure.h"

namespace vost::python {

// errno of the reason the file cannot be opened for reading (EISDIR for a folder), or
// nullopt when it can.
std::optional<int> ReadingError(const std::string& path);

// A failure of the system with the window's text.
Failure SystemFailure(Message message, const std::string& path, int error);

// A write of `path` failed with `message` (the window's text); `lastError` is errno as the
// writer left it. The reason is found from the destination where it shows there (a missing
// or read-only folder, a directory, a write-protected file, a link loop), else from
// `lastError`.
Failure WritingFailure(Message message, const std::string& path, int lastError);

}  // namespace vost::python
