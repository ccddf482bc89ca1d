/*
 * Decides before the run whether its outputs can be written, and returns the first problem found
 * as a phrase. Clashes come first: two outputs naming one file, an output over the model, or a
 * file inside the series that is not part of it. Then each file and the series folder are tested
 * for access. Paths are compared by identity and not by spelling, so links and relative paths are
 * seen through. These checks only query the file system and create nothing.
 */
#include "BatchDestinations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/FileReplacement.h"

namespace vost::batch {

namespace {

namespace fs = std::filesystem;

// Which file a path names: the same device and inode for files that exist, else the same
// absolute path once links are followed.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;

    bool operator==(const FileIdentity& other) const {
        return exists == other.exists &&
               (exists ? device == other.device && inode == other.inode : path == other.path);
    }
};

FileIdentity IdentityOf(const std::string& path) {
    FileIdentity id;
    struct stat st {};
    // stat follows links, so a link and its target get the same device and inode.
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    std::error_code ec;
    // A link may point to a file that does not exist yet; writing would create the target, so the
    // target is what counts. The path is then made absolute and normalised, so that out.vtu and
    // ./out.vtu compare equal.
    const fs::path followed = FollowLinks(path).value_or(path);
    id.path = fs::weakly_canonical(fs::absolute(followed, ec), ec).string();
    return id;
}

std::string Reason(int error) {
    return std::strerror(error);
}

// The folder a new file of `path` goes into: that of the file its links lead to.
fs::path FolderOf(const std::string& path) {
    const fs::path parent = fs::path(FollowLinks(path).value_or(path)).parent_path();
    // A bare file name has no parent part and means the current folder.
    return parent.empty() ? fs::path(".") : parent;
}

std::optional<Phrase> CheckFolder(const std::string& path, const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return Phrase{MessageCode::FileFolderReason, {path, folder.string(), Reason(errno)}};
    }
    if (!S_ISDIR(st.st_mode)) {
        return Phrase{MessageCode::FileFolderNotFolder, {path, folder.string()}};
    }
    // Creating an entry in a folder takes both write and search permission.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return Phrase{MessageCode::FileFolderReason, {path, folder.string(), Reason(errno)}};
    }
    return std::nullopt;
}

// An existing file is written over (in place when its folder refuses a new file); a new
// one needs a folder that takes it.
std::optional<Phrase> CheckWritable(const std::string& path) {
    // Must come first: stat also fails on a loop of links, and the path would then be taken for a
    // new file.
    if (!FollowLinks(path)) {
        return Phrase{MessageCode::FileWriteReason, {path, Reason(ELOOP)}};
    }
    struct stat st {};
    // Nothing can be reached under this path, so its folder decides. When the folder is missing
    // too, CheckFolder gives the reason.
    if (::stat(path.c_str(), &st) != 0) {
        return CheckFolder(path, FolderOf(path));
    }
    if (S_ISDIR(st.st_mode)) {
        return Phrase{MessageCode::FileWriteReason, {path, Reason(EISDIR)}};
    }
    // Keeps out pipes, devices and sockets, which can be opened but not replaced like a file.
    if (!S_ISREG(st.st_mode)) {
        return Phrase{MessageCode::FileNotRegularReason, {path}};
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return Phrase{MessageCode::FileWriteReason, {path, Reason(errno)}};
    }
    return std::nullopt;
}

// The series folder may be made, with the folders above it, as long as the nearest one
// that exists takes it.
std::optional<Phrase> CheckSeriesFolder(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            return Phrase{MessageCode::SeriesNotFolder, {dir}};
        }
        if (::access(dir.c_str(), W_OK | X_OK) != 0) {
            return Phrase{MessageCode::SeriesCannotWrite, {dir, Reason(errno)}};
        }
        return std::nullopt;
    }
    std::error_code ec;
    // Made absolute so that the climb from a relative path can go on above the current folder.
    fs::path existing = fs::absolute(dir, ec);
    // Climbs until something exists: for /data/a/b with only /data present it tries b, then a, and
    // stops at /data. The root is its own parent, which ends the loop there.
    while (existing.has_parent_path() && existing != existing.parent_path() &&
           ::stat(existing.c_str(), &st) != 0) {
        existing = existing.parent_path();
    }
    // Asked again because the loop can also end without a successful stat. What was found may be a
    // plain file, under which no folder can be made.
    if (::stat(existing.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Phrase{MessageCode::SeriesUnderNotFolder, {dir, existing.string()}};
    }
    if (::access(existing.c_str(), W_OK | X_OK) != 0) {
        return Phrase{MessageCode::SeriesCannotMake, {dir, existing.string(), Reason(errno)}};
    }
    return std::nullopt;
}

// step-NNNNN.vtu and series.pvd in the series folder belong to the series.
bool IsSeriesFile(const std::string& path, const FileIdentity& seriesFolder) {
    const fs::path followed(FollowLinks(path).value_or(path));
    const std::string name = followed.filename().string();
    const bool seriesName =
        name == "series.pvd" ||
        (name.size() == 14 && name.rfind("step-", 0) == 0 && name.substr(10) == ".vtu");
    // Both name and folder are taken after following links, so a link elsewhere that leads into
    // the series folder is caught.
    return seriesName && IdentityOf(FolderOf(path).string()) == seriesFolder;
}

std::optional<Phrase> CheckClashes(const Options& o, const std::vector<OutputFile>& files) {
    const FileIdentity model = IdentityOf(o.model);
    std::vector<FileIdentity> seen;
    for (const auto& file : files) {
        const FileIdentity id = IdentityOf(file.path);
        // Saving over the model that was read is allowed; any other output there would destroy the
        // input.
        if (id == model && file.option != "--save") {
            return Phrase{MessageCode::OutputOverModel, {file.option, file.path}};
        }
        // Every file that passes adds one entry, so seen[k] belongs to files[k] and its option can
        // be named in the message.
        for (std::size_t k = 0; k < seen.size(); ++k) {
            if (seen[k] == id) {
                return Phrase{MessageCode::OutputSameFile,
                              {files[k].option, file.option, file.path}};
            }
        }
        seen.push_back(id);
    }
    if (o.vtuSeries.empty()) {
        return std::nullopt;
    }
    const FileIdentity folder = IdentityOf(o.vtuSeries);
    // The model is tested as well, because writing the series could replace it.
    if (IsSeriesFile(o.model, folder)) {
        return Phrase{MessageCode::SeriesOverModel, {o.model}};
    }
    for (const auto& file : files) {
        if (IsSeriesFile(file.path, folder)) {
            return Phrase{MessageCode::OutputInSeries, {file.option, o.vtuSeries, file.path}};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Phrase> CheckDestinations(const Options& o) {
    const std::vector<OutputFile> files = OutputFiles(o);
    // Comes before the access checks, as two outputs on one path can each be writable on their
    // own.
    if (auto clash = CheckClashes(o, files)) {
        return clash;
    }
    for (const auto& file : files) {
        if (auto failure = CheckWritable(file.path)) {
            return failure;
        }
    }
    if (!o.vtuSeries.empty()) {
        return CheckSeriesFolder(o.vtuSeries);
    }
    return std::nullopt;
}

}  // namespace vost::batch
