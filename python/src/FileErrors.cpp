/*
 * Turns a refused file operation into a system failure that carries the window's message, the path
 * and an errno. Reading is judged by opening the file and asking the system. Writing is judged
 * after the event by inspecting the destination, with the writer's own errno as fallback.
 */
#include "FileErrors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "model/FileReplacement.h"

namespace vost::python {

namespace {

// The reason the destination itself shows, or 0.
int DestinationError(const std::string& path) {
    const auto target = FollowLinks(path);
    if (!target) {
        return ELOOP;
    }
    struct stat info {};
    if (::stat(target->c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return EISDIR;
        }
        // access sets errno only when it fails, so it is read only then.
        return ::access(target->c_str(), W_OK) == 0 ? 0 : errno;
    }
    // With no target to stat, its folder decides. A bare name such as "a.model" has an empty
    // parent path, meaning the current folder.
    std::filesystem::path folder = std::filesystem::path(*target).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (::stat(folder.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    return ::access(folder.c_str(), W_OK) == 0 ? 0 : errno;
}

}  // namespace

Failure SystemFailure(Message message, const std::string& path, int error) {
    return Failure{Failure::Kind::System, std::move(message), {}, path, error};
}

std::optional<int> ReadingError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    // Opening a folder read-only succeeds on POSIX, so open alone would not reveal it.
    const bool directory = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    if (directory) {
        return EISDIR;
    }
    return std::nullopt;
}

Failure WritingFailure(Message message, const std::string& path, int lastError) {
    int error = DestinationError(path);
    if (error == 0) {
        // EIO keeps the reported error nonzero when neither source names one.
        error = lastError != 0 ? lastError : EIO;
    }
    return SystemFailure(std::move(message), path, error);
}

}  // namespace vost::python
