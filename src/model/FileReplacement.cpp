#include "model/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vost {

namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;  // as the kernel allows in one path

std::string TemporaryPathFor(const std::string& path) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".saving-" + std::to_string(stamp);
}

// The bytes written before the first failure; all of them on success. A write that makes
// no progress without an error is taken as a full device.
std::size_t WriteAll(int fd, const std::string& text, int& error) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Adds the outcome of one system call; keeps the errno of the first that failed.
bool Check(bool ok, bool succeeded, int& error) {
    if (!succeeded && ok) {
        error = errno;
    }
    return ok && succeeded;
}

ReplaceResult Failed(ReplaceFailure failure, int error, bool inPlace = false) {
    ReplaceResult result;
    result.failure = failure;
    result.error = error;
    result.inPlace = inPlace;
    return result;
}

// Owner and group as the old file had them, where the user may set them (the group alone
// when the owner is someone else), then its permission bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither may be kept: the new file belongs to the user who saves it.
        }
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        // Cannot happen for a file this process created; the umask's bits stay then.
    }
}

// Cuts the file to nothing, then writes it from its start. Cut first, a write that fails
// part-way leaves the start of the new text, which a reader can tell from a whole file,
// never the new text followed by the rest of the old one.
ReplaceResult WriteInPlace(const std::string& target, const std::string& text) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return Failed(ReplaceFailure::NotWritten, errno, true);
    }
    int error = 0;
    bool ok = WriteAll(fd, text, error) == text.size();
    ok = Check(ok, ::fsync(fd) == 0, error);
    ok = Check(ok, ::close(fd) == 0, error);
    if (!ok) {
        return Failed(ReplaceFailure::LeftIncomplete, error, true);
    }
    ReplaceResult result;
    result.inPlace = true;
    return result;
}

}  // namespace

std::optional<std::string> FollowLinks(const std::string& path) {
    fs::path p(path);
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            return p.string();
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            return p.string();
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return std::nullopt;
}

ReplaceResult ReplaceFileContents(const std::string& path, const std::string& text) {
    const auto target = FollowLinks(path);
    if (!target) {
        return Failed(ReplaceFailure::LinkLoop, ELOOP);
    }
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return Failed(ReplaceFailure::NotAFile, S_ISDIR(old.st_mode) ? EISDIR : 0);
    }
    if (exists) {
        // A write-protected file stays protected: the rename below would bypass that.
        const int probe = ::open(target->c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            return Failed(ReplaceFailure::WriteProtected, errno);
        }
        ::close(probe);
    }

    const std::string temporary = TemporaryPathFor(*target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (exists) {
            return WriteInPlace(*target, text);
        }
        return Failed(ReplaceFailure::CannotCreate, errno);
    }
    int error = 0;
    bool ok = WriteAll(fd, text, error) == text.size();
    if (ok && exists) {
        KeepOwnerAndMode(fd, old);
    }
    ok = Check(ok, ::close(fd) == 0, error);
    if (ok) {
        ok = Check(ok, ::rename(temporary.c_str(), target->c_str()) == 0, error);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Failed(ReplaceFailure::NotWritten, error);
    }
    return ReplaceResult{};
}

std::string ReplaceFailureReason(const ReplaceResult& result) {
    if (result.failure == ReplaceFailure::NotAFile && result.error == 0) {
        return "not a regular file";
    }
    return std::strerror(result.error != 0 ? result.error : EIO);
}

Phrase ReplaceFailureLine(const std::string& path, const ReplaceResult& result) {
    if (result.failure == ReplaceFailure::NotAFile && result.error == 0) {
        return Phrase{MessageCode::FileNotRegularReason, {path}};
    }
    const MessageCode code = result.failure == ReplaceFailure::LeftIncomplete
                                 ? MessageCode::FileWriteInPlaceReason
                                 : MessageCode::FileWriteReason;
    return Phrase{code, {path, ReplaceFailureReason(result)}};
}

Phrase ReplaceFailurePhrase(ReplaceFailure failure, const std::string& path,
                            const std::string& reason) {
    const std::vector<std::string> values{path, reason.empty() ? "" : " (" + reason + ")"};
    switch (failure) {
        case ReplaceFailure::NotAFile:
            return Phrase{MessageCode::ReplaceNotRegular, values};
        case ReplaceFailure::LinkLoop:
            return Phrase{MessageCode::ReplaceLinkLoop, values};
        case ReplaceFailure::WriteProtected:
            return Phrase{MessageCode::ReplaceWriteProtected, values};
        case ReplaceFailure::CannotCreate:
            return Phrase{MessageCode::ReplaceCannotCreate, values};
        case ReplaceFailure::NotWritten:
        case ReplaceFailure::LeftIncomplete:
            break;
    }
    return Phrase{MessageCode::ReplaceFailed, values};
}

std::string ReplaceFailureText(ReplaceFailure failure, const std::string& path) {
    return Render(ReplaceFailurePhrase(failure, path), Language::Japanese);
}

}  // namespace vost
