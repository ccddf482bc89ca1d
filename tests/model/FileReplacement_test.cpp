#include "model/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TestFiles.h"
#include "model/DomainSetup.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::FreshTestDirectory;
using testing::Slurp;

constexpr uid_t kNobody = 65534;

void Spit(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct stat Stat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs `scenario` as a user without privileges (root ignores folder permissions), in a
// child process when this one runs as root. The scenario returns whether all went well.
void AsPlainUser(const std::function<bool()>& scenario) {
    if (::geteuid() != 0) {
        EXPECT_TRUE(scenario());
        return;
    }
    EXPECT_EXIT(
        {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                std::_Exit(3);
            }
            std::_Exit(scenario() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Writes past `bytes` then fail with EFBIG instead of ending the process.
void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = bytes;
    limit.rlim_max = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = FreshTestDirectory("vost-replace"); }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Path(const std::string& name) const { return dir_ / name; }
    fs::path dir_;
};

struct LinkCase {
    const char* name;
    std::function<void(const fs::path& dir)> make;  // makes dir/link lead to dir/real.model
};

class LinkTest : public FileReplacementTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, TheFileItNamesIsWrittenAndTheLinkStays) {
    GetParam().make(dir_);
    const ReplaceResult result = ReplaceFileContents(Path("link").string(), "new text");
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link"))));
    EXPECT_EQ(Slurp(Path("real.model")), "new text");
    EXPECT_EQ(Slurp(Path("link")), "new text");
}

INSTANTIATE_TEST_SUITE_P(
    Save, LinkTest,
    ::testing::Values(LinkCase{"Absolute",
                               [](const fs::path& d) {
                                   Spit(d / "real.model", "old");
                                   fs::create_symlink(d / "real.model", d / "link");
                               }},
                      LinkCase{"RelativeThroughAChain",
                               [](const fs::path& d) {
                                   fs::create_directory(d / "sub");
                                   Spit(d / "real.model", "old");
                                   fs::create_symlink("../real.model", d / "sub" / "inner");
                                   fs::create_symlink("sub/inner", d / "link");
                               }},
                      LinkCase{
                          "DanglingLinkCreatesItsTarget",
                          [](const fs::path& d) { fs::create_symlink("real.model", d / "link"); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FileReplacementTest, LinksInACircleAreRefused) {
    fs::create_symlink("b", Path("a"));
    fs::create_symlink("a", Path("b"));
    const ReplaceResult result = ReplaceFileContents(Path("a").string(), "x");
    EXPECT_EQ(result.failure, ReplaceFailure::LinkLoop);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("a"))));
}

TEST_F(FileReplacementTest, ExistingFileKeepsPermissionsAndOwner) {
    const fs::path file = Path("kept.model");
    Spit(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    }
    const ReplaceResult result = ReplaceFileContents(file.string(), "new");
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_FALSE(result.inPlace);
    const struct stat st = Stat(file);
    EXPECT_EQ(st.st_mode & 07777, 0640U);
    EXPECT_EQ(st.st_uid, root ? kNobody : ::geteuid());
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file left behind";
}

// A name so long that the temporary name beside it is refused: the file is written in
// place, cut to the new length.
TEST_F(FileReplacementTest, TemporaryNameTooLongWritesInPlace) {
    const fs::path file = Path(std::string(250, 'm'));
    Spit(file, "a longer old content");
    const ino_t inode = Stat(file).st_ino;
    const ReplaceResult result = ReplaceFileContents(file.string(), "short");
    ASSERT_FALSE(result.failure.has_value());
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(Slurp(file), "short");
    EXPECT_EQ(Stat(file).st_ino, inode);
}

// In a folder the user may not write to: an existing writable file is written in place, a
// new file cannot be created, a write-protected file is refused and left as it was.
TEST_F(FileReplacementTest, FolderThatRefusesATemporaryFile) {
    AsPlainUser([] {
        const fs::path dir =
            fs::temp_directory_path() / ("vost-refusing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directory(dir);
        Spit(dir / "open.model", "old old old");
        Spit(dir / "locked.model", "locked");
        ::chmod((dir / "locked.model").c_str(), 0444);
        ::chmod(dir.c_str(), 0555);
        const ReplaceResult inPlace = ReplaceFileContents((dir / "open.model").string(), "new");
        const ReplaceResult created = ReplaceFileContents((dir / "new.model").string(), "x");
        const ReplaceResult locked = ReplaceFileContents((dir / "locked.model").string(), "x");
        const bool ok = !inPlace.failure && inPlace.inPlace && Slurp(dir / "open.model") == "new" &&
                        created.failure == ReplaceFailure::CannotCreate &&
                        !fs::exists(dir / "new.model") &&
                        locked.failure == ReplaceFailure::WriteProtected &&
                        Slurp(dir / "locked.model") == "locked";
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
        return ok;
    });
}

// A write in place that fails part-way (here: the file size limit) is reported as having
// left the file incomplete, with a message that says so.
TEST_F(FileReplacementTest, FailedWriteInPlaceSaysTheFileIsIncomplete) {
    ModelState model;
    ASSERT_FALSE(GenerateMesh(model, 1000, 1000).has_value());
    const fs::path file = Path(std::string(250, 'm'));
    Spit(file, "old");
    EXPECT_EXIT(
        {
            LimitFileSize(4096);
            const auto message = WriteModelFile(model, file.string());
            const bool ok = message && message->title == kModelFileTitle &&
                            message->text.find("不完全") != std::string::npos;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The file is cut before it is written in place: a write stopped by the size limit leaves
// the start of the new text, never new text followed by the tail of the old one, and the
// result carries the system's reason.
TEST_F(FileReplacementTest, FailedWriteInPlaceLeavesNoOldTail) {
    const fs::path file = Path(std::string(250, 'm'));
    Spit(file, std::string(10000, 'o'));
    EXPECT_EXIT(
        {
            LimitFileSize(4096);
            const ReplaceResult result = ReplaceFileContents(file.string(), std::string(8000, 'n'));
            const bool ok = result.failure == ReplaceFailure::LeftIncomplete && result.inPlace &&
                            ReplaceFailureReason(result) == "File too large" &&
                            Slurp(file) == std::string(4096, 'n');
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A failed replacement says why in the system's words, and the old file stays.
TEST_F(FileReplacementTest, FailureCarriesTheSystemsReason) {
    Spit(Path("old.txt"), "old");
    EXPECT_EXIT(
        {
            LimitFileSize(4096);
            const ReplaceResult full =
                ReplaceFileContents(Path("old.txt").string(), std::string(8000, 'n'));
            const ReplaceResult missing =
                ReplaceFileContents(Path("no/such/file.txt").string(), "x");
            const ReplaceResult folder = ReplaceFileContents(dir_.string(), "x");
            const bool ok = full.failure == ReplaceFailure::NotWritten &&
                            ReplaceFailureReason(full) == "File too large" &&
                            Slurp(Path("old.txt")) == "old" &&
                            ReplaceFailureReason(missing) == "No such file or directory" &&
                            ReplaceFailureReason(folder) == "Is a directory";
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vost
