#include "model/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace vost {

namespace {

namespace fs = std::filesystem;

constexpr int kMostLinks = 40;  // as the kernel allows in one path

std::string TemporaryPathFor(const std::string& path) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".saving-" + std::to_string(stamp);
}

// The bytes written before the first failure; all of them on success.
std::size_t WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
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

// Overwrites the file from its start and cuts it to the new length. The old blocks are
// reused, so a full disk stops this only where the new text is longer than the old.
ReplaceResult WriteInPlace(const std::string& target, const std::string& text) {
    ReplaceResult result;
    result.inPlace = true;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        result.failure = ReplaceFailure::NotWritten;
        return result;
    }
    const std::size_t written = WriteAll(fd, text);
    bool ok = written == text.size();
    ok = ok && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        result.failure = written == 0 ? ReplaceFailure::NotWritten : ReplaceFailure::LeftIncomplete;
    }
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
    ReplaceResult result;
    const auto target = FollowLinks(path);
    if (!target) {
        result.failure = ReplaceFailure::LinkLoop;
        return result;
    }
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        result.failure = ReplaceFailure::NotAFile;
        return result;
    }
    if (exists) {
        // A write-protected file stays protected: the rename below would bypass that.
        const int probe = ::open(target->c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0) {
            result.failure = ReplaceFailure::WriteProtected;
            return result;
        }
        ::close(probe);
    }

    const std::string temporary = TemporaryPathFor(*target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (exists) {
            return WriteInPlace(*target, text);
        }
        result.failure = ReplaceFailure::CannotCreate;
        return result;
    }
    bool ok = WriteAll(fd, text) == text.size();
    if (ok && exists) {
        KeepOwnerAndMode(fd, old);
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        result.failure = ReplaceFailure::NotWritten;
    }
    return result;
}

Phrase ReplaceFailurePhrase(ReplaceFailure failure, const std::string& path) {
    switch (failure) {
        case ReplaceFailure::NotAFile:
            return Phrase{MessageCode::ReplaceNotRegular, {path}};
        case ReplaceFailure::LinkLoop:
            return Phrase{MessageCode::ReplaceLinkLoop, {path}};
        case ReplaceFailure::WriteProtected:
            return Phrase{MessageCode::ReplaceWriteProtected, {path}};
        case ReplaceFailure::CannotCreate:
            return Phrase{MessageCode::ReplaceCannotCreate, {path}};
        case ReplaceFailure::NotWritten:
        case ReplaceFailure::LeftIncomplete:
            break;
    }
    return Phrase{MessageCode::ReplaceFailed, {path}};
}

std::string ReplaceFailureText(ReplaceFailure failure, const std::string& path) {
    return Render(ReplaceFailurePhrase(failure, path), Language::Japanese);
}

}  // namespace vost
