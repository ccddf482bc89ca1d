/*
 * Creates a temporary directory and points XDG_RUNTIME_DIR at it when that variable is unset or
 * empty; a non-empty path_ marks the folder as owned, so the destructor undoes only what the
 * constructor did.
 */
#include "image/PrivateRuntimeFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vost {

PrivateRuntimeFolder::PrivateRuntimeFolder() {
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session != nullptr && *session != '\0') {
        return;
    }
    std::error_code ec;
    const std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "vost-batch-runtime-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp rewrites the trailing X characters in place, so it needs a writable, null-terminated
    // copy.
    name.push_back('\0');
    if (ec || ::mkdtemp(name.data()) == nullptr) {
        return;  // Qt then falls back to its own folder, with its warning
    }
    path_ = name.data();
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (path_.empty()) {
        return;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace vost
