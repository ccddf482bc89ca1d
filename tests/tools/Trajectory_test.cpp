// The examples' optimisation trajectories, recorded once and held to the last digit: every
// step's volume, stress extremes and iteration count, the history file and the final cell
// table. A change that moves any of them by one unit in the last place fails here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

constexpr int kRecordedSteps = 400;

const fs::path kRecorded = fs::path(VOST_TEST_DATA) / "trajectories";

// Each result line cut before " converged=": the numbers, not the verdict on them, are what
// must never move (the reliability checks may add fields and judge a step differently).
std::vector<std::string> Numbers(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The result lines; the closing line says only how the run ended.
        if (line.rfind("step=", 0) == 0) {
            lines.push_back(line.substr(0, line.find(" converged=")));
        }
    }
    return lines;
}

// The examples whose runs were recorded; later examples keep their own end results.
const std::vector<std::string> kRecordedExamples = {"cantilever", "plate-with-hole",
                                                    "simply-supported-beam"};

class TrajectoryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TrajectoryTest, StepsHistoryAndCellsEqualTheRecordedRun) {
    const std::string name = GetParam();
    const fs::path dir = testing::FreshTestDirectory("vost-trajectory");
    const fs::path out = dir / "steps.txt";
    const std::string command = std::string(VOST_BATCH) + " '" + VOST_EXAMPLES + "/" + name +
                                ".model' --steps " + std::to_string(kRecordedSteps) +
                                " --history '" + (dir / "history.txt").string() + "' --cells '" +
                                (dir / "cells.csv").string() + "' > '" + out.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const auto recorded = Numbers(Slurp(kRecorded / (name + ".steps.txt")));
    const auto now = Numbers(Slurp(out));
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kRecordedSteps + 1));
    ASSERT_EQ(now.size(), recorded.size());
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        ASSERT_EQ(now[k], recorded[k]) << "first difference in line " << k + 1;
    }
    EXPECT_EQ(Slurp(dir / "history.txt"), Slurp(kRecorded / (name + ".history.txt")));
    EXPECT_EQ(Slurp(dir / "cells.csv"), Slurp(kRecorded / (name + ".cells.csv")));
}

INSTANTIATE_TEST_SUITE_P(Examples, TrajectoryTest, ::testing::ValuesIn(kRecordedExamples),
                         [](const auto& row) {
                             std::string name = row.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace vost
