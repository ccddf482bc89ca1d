// A model file past 2^31 lines still names the line of a bad value: the reader counts lines
// in 64 bits. Two gigabytes of blank lines, so it runs with the soak, not in the suite, and
// in a child process, so that the soak's peak memory figures stay its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/ModelFile.h"

namespace vost {
namespace {

// 0 when the message names the record and the line of the bad value.
int ReadPastTheLineLimit() {
    constexpr std::int64_t kBlankLines = (std::int64_t{1} << 31) + 3;
    std::string text;
    text.reserve(static_cast<std::size_t>(kBlankLines) + 8);
    text.append(static_cast<std::size_t>(kBlankLines), '\n');
    text += "x\r\n";
    ModelState m;
    const auto message = ParseModelFile(m, text, "long.model");
    const std::string expected =
        "第1レコード (" + std::to_string(kBlankLines + 1) + "行目)の値 \"x\"";
    if (!message || message->text.find(expected) == std::string::npos) {
        std::fprintf(stderr, "%s\n", message ? message->text.c_str() : "(read without a message)");
        return 1;
    }
    return 0;
}

TEST(ModelFileLines, ABadValueBeyondLine2To31IsNamedByItsLine) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(ReadPastTheLineLimit());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vost
