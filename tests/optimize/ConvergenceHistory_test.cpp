/*
 * Covers both sources of convergence points: a recorded text that is parsed, and a history filled
 * while a model is analysed and stepped. In either case the first point stands one step before the
 * next, at -1 when the steps count from 0, and is marked as the start of a run. A text that breaks
 * the format is refused as a whole, with the offending line named in the message.
 */
#include "optimize/ConvergenceHistory.h"

#include <gtest/gtest.h>

namespace vost {
namespace {

// Step, and whether a line joins it to the point before.
std::vector<std::pair<double, bool>> Steps(const std::vector<ConvergencePoint>& points) {
    std::vector<std::pair<double, bool>> steps;
    for (const auto& p : points) {
        // True means that a run starts here, so no line joins this point to the one before.
        steps.emplace_back(p.step, p.runStart);
    }
    return steps;
}

TEST(HistoryText, StartLineIsTheStepBeforeAndAnAnalysisStartsANewRun) {
    const auto read = ParseHistoryText(
        "Iteration, Max, Avg, Min\r\n"
        "0,95.3,32.04,0.279\r\n"  // recording began right after the analysis
        "0,95.3,32.05,0.28\r\n"
        "1,96,33,1.5E-05\r\n"
        "0,90,30,.5\r\n");  // the FEA command in between restarts the numbers
    ASSERT_FALSE(read.failure.has_value()) << read.failure->text;
    // The first data line holds the values before step 0 and so becomes -1. The 0 after step 1
    // breaks the sequence, so it starts a new run but keeps its own number.
    const std::vector<std::pair<double, bool>> expected{
        {-1, true}, {0, false}, {1, false}, {0, true}};
    EXPECT_EQ(Steps(read.points), expected);
    EXPECT_EQ(read.points[2].min, 1.5e-05);
    EXPECT_EQ(read.points[3].min, 0.5);
    EXPECT_FALSE(read.points[0].volume.has_value());  // the file has no volume
}

TEST(HistoryText, RecordingStartedInTheMiddleOfARun) {
    // Both lines say 57, and the first becomes 56. Lines end in a bare \n here and in \r\n above;
    // both are read.
    const auto read = ParseHistoryText("Iteration, Max, Avg, Min\n57,1,1,1\n57,2,2,2\n58,3,3,3\n");
    ASSERT_FALSE(read.failure.has_value());
    const std::vector<std::pair<double, bool>> expected{{56, true}, {57, false}, {58, false}};
    EXPECT_EQ(Steps(read.points), expected);
}

struct BadHistory {
    const char* name;
    const char* text;
    const char* where;
};

class BadHistoryTest : public ::testing::TestWithParam<BadHistory> {};

TEST_P(BadHistoryTest, IsRefusedWithTheLine) {
    const auto read = ParseHistoryText(GetParam().text);
    ASSERT_TRUE(read.failure.has_value());
    EXPECT_EQ(read.failure->title, kWarningTitle);
    EXPECT_NE(read.failure->text.find(GetParam().where), std::string::npos) << read.failure->text;
    EXPECT_TRUE(read.points.empty());
}

INSTANTIATE_TEST_SUITE_P(
    History, BadHistoryTest,
    ::testing::Values(
        BadHistory{"Empty", "", "1行目"}, BadHistory{"OtherHeader", "step,max\n0,1,1,1\n", "1行目"},
        BadHistory{"ThreeFields", "Iteration, Max, Avg, Min\n0,1,1\n", "2行目"},
        BadHistory{"FiveFields", "Iteration, Max, Avg, Min\n0,1,1,1,1\n", "2行目"},
        BadHistory{"NotANumber", "Iteration, Max, Avg, Min\n0,1,x,1\n", "2行目"},
        BadHistory{"FractionalStep", "Iteration, Max, Avg, Min\n0,1,1,1\n1.5,1,1,1\n", "3行目"},
        BadHistory{"Blanks", "Iteration, Max, Avg, Min\n0, 1,1,1\n", "2行目"},
        BadHistory{"InfiniteStep", "Iteration, Max, Avg, Min\ninf,1,1,1\n", "2行目"},
        BadHistory{"HugeStep", "Iteration, Max, Avg, Min\n1e300,1,1,1\n", "2行目"},
        BadHistory{"NotANumberStress", "Iteration, Max, Avg, Min\n0,nan,1,1\n", "2行目"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ConvergenceHistory, AnalysisStartsAfreshAndStepsFollowWithTheirVerdict) {
    ModelState m;
    m.volume = 100;
    m.stressMax = 3;
    ConvergenceHistory history;
    AnalysisOutcome good;
    good.converged = true;
    // This point has to disappear: the analysis added next clears the history, so the size below
    // is 2 and not 3.
    history.AddStep(m, 7, good);
    history.AddAnalysis(m, good);
    // Left as constructed, which counts as not converged, so its point must come out as
    // unreliable.
    AnalysisOutcome unconverged;
    history.AddStep(m, 0, unconverged);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.points()[0].step, -1);
    EXPECT_TRUE(history.points()[0].runStart);
    EXPECT_EQ(history.points()[1].volume, 100);
    EXPECT_FALSE(history.points()[1].reliable);
    EXPECT_FALSE(history.points()[1].runStart);
}

}  // namespace
}  // namespace vost
