#include "optimize/OptimizationStep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "CantileverModels.h"
#include "TestFiles.h"
#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"

namespace vost {
namespace {

namespace fs = std::filesystem;

ModelState Cantilever() {
    return testing::DesignCantilever(6, 3);
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CR LF: " << line;
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(StatusText, VolumeAndStepAsTheStatusLineShowsThem) {
    EXPECT_EQ(AnalysisStatusText(240000), "  Volume = 2.40E+05mm^3");
    EXPECT_EQ(StepStatusText(1.2e6, 0), "  Volume = 1.20E+06mm^3     0step");
    EXPECT_EQ(StepStatusText(0, 32766), "  Volume = 0.00E+00mm^3     32766step");
}

TEST(AnalysisCommand, ResetsTheStepCounterAndThePotentials) {
    ModelState m = Cantilever();
    m.stepCount = 12;
    m.mouseMode = mode::kLoad;
    m.cellPotential(1, 1) = 3;
    const auto outcome = RunAnalysisCommand(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message()->text;
    EXPECT_FALSE(outcome.message().has_value());
    EXPECT_EQ(m.stepCount, 0);
    EXPECT_EQ(m.mouseMode, mode::kNothing);
    EXPECT_EQ(m.cellPotential(1, 1), 10);
    EXPECT_NEAR(m.volume, 60 * 30 * 1, 1e-9);
    EXPECT_GT(m.stressMax, m.stressMin);
}

// Nothing drew the model before: the command activates the nodes of the cells itself, and a
// cell switched off since the last activation takes its nodes out.
TEST(AnalysisCommand, MakesTheMeshItNeedsWithoutARedraw) {
    const ModelState activated = Cantilever();
    ModelState m = activated;
    m.nodeActive.fill(0);
    ModelState reference = activated;
    ASSERT_TRUE(RunAnalysisCommand(reference).completed());
    ASSERT_TRUE(RunAnalysisCommand(m).completed());
    EXPECT_TRUE(Part<ModelNumbering>(m) == Part<ModelNumbering>(reference));
    EXPECT_TRUE(Part<AnalysisResults>(m) == Part<AnalysisResults>(reference));

    ModelState switched = activated;
    switched.cellState(1, 6) = cell::kEmpty;  // lower right corner cell
    ASSERT_TRUE(RunAnalysisCommand(switched).completed());
    EXPECT_EQ(switched.nodeActive(7), 0);  // its lower right node belongs to no other cell
    EXPECT_EQ(switched.nodeActive(6), 1);
}

TEST(AnalysisCommand, InvalidLambdaIsRefusedBeforeTheAnalysis) {
    for (Single lambda : {0.0F, -1.0F, 1.5F}) {
        ModelState m = Cantilever();
        m.lambda = lambda;
        m.stepCount = 4;
        m.volume = 77;
        m.mouseMode = mode::kLoad;
        const auto outcome = RunAnalysisCommand(m);
        ASSERT_TRUE(outcome.refusal.has_value());
        EXPECT_EQ(outcome.message(), outcome.refusal);
        EXPECT_EQ(m.mouseMode, mode::kNothing);
        EXPECT_EQ(m.stepCount, 4);
        EXPECT_EQ(m.volume, 77);
        EXPECT_EQ(m.cellPotential(1, 1), 0);  // no NaN put into the potentials
    }
}

TEST(AnalysisCommand, FailedAnalysisLeavesThePotentials) {
    ModelState m = Cantilever();
    m.nodeLoad(m.nodeCount, 2) = 0;  // no load at all
    m.cellPotential(2, 2) = 4;
    const auto outcome = RunAnalysisCommand(m);
    EXPECT_FALSE(outcome.completed());
    EXPECT_EQ(outcome.analysis.failure, AnalysisFailure::NoLoad);
    ASSERT_TRUE(outcome.message().has_value());
    EXPECT_EQ(m.cellPotential(2, 2), 4);
}

class OptimizationStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testing::FreshTestDirectory("vost-step");
        model_ = Cantilever();
        ASSERT_TRUE(RunAnalysisCommand(model_).completed());
    }
    void TearDown() override {
        history_.Close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    ModelState model_;
    HistoryFile history_;
};

TEST_F(OptimizationStepTest, HistoryOfTheFirstStepsAfterAnAnalysisIsNumbered001) {
    ASSERT_FALSE(StartRecording(model_, history_, dir_).has_value());
    const std::string analysisLine =
        HistoryLine(0, model_.stressMax, model_.stressAvg, model_.stressMin);
    std::vector<std::string> stepLines;
    for (int k = 0; k < 3; ++k) {
        model_.mouseMode = mode::kStressValue;
        const auto outcome = RunOptimizationStep(model_, history_);
        ASSERT_TRUE(outcome.completed()) << outcome.message()->text;
        EXPECT_EQ(outcome.step, k);
        EXPECT_EQ(model_.mouseMode, mode::kNothing);
        stepLines.push_back(HistoryLine(static_cast<Integer>(k), model_.stressMax, model_.stressAvg,
                                        model_.stressMin));
    }
    EXPECT_EQ(model_.stepCount, 3);
    const auto lines = Lines(dir_ / "History.tmp");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Iteration, Max, Avg, Min");
    EXPECT_EQ(lines[1], analysisLine);
    EXPECT_EQ(lines[2], stepLines[0]);
    EXPECT_EQ(lines[3], stepLines[1]);
    EXPECT_EQ(lines[4], stepLines[2]);
    EXPECT_EQ(lines[1].substr(0, 2), "0,");
    EXPECT_EQ(lines[2].substr(0, 2), "0,");
    EXPECT_EQ(lines[3].substr(0, 2), "1,");

    // A new analysis while recording restarts the numbers at 0 in the same file.
    ASSERT_TRUE(RunAnalysisCommand(model_).completed());
    ASSERT_TRUE(RunOptimizationStep(model_, history_).completed());
    const auto after = Lines(dir_ / "History.tmp");
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[5].substr(0, 2), "0,");
}

TEST_F(OptimizationStepTest, StepWithoutRecordingWritesNoLine) {
    ASSERT_TRUE(RunOptimizationStep(model_, history_).completed());
    EXPECT_FALSE(fs::exists(dir_ / "History.tmp"));
    EXPECT_EQ(model_.stepCount, 1);
}

TEST_F(OptimizationStepTest, StepRunsTheRuleOnThePreviousStresses) {
    // With a target above every stress all design cells decay; with lambda 1 they are gone
    // after one fade, so the rule must have run before the step's analysis found nothing.
    model_.stressTarget = static_cast<Single>(model_.stressMax * 2);
    model_.lambda = 1.0F;
    model_.epsilon = 1;
    const Double volume = model_.volume;
    const auto stressBefore = model_.cellStress;
    const auto outcome = RunOptimizationStep(model_, history_);
    EXPECT_FALSE(outcome.completed());
    EXPECT_EQ(outcome.analysis.failure, AnalysisFailure::NoEquations);
    EXPECT_EQ(model_.cellState(1, 1), cell::kEmpty);
    // The step ends at the failed analysis: no count, the last good results stay.
    EXPECT_EQ(model_.stepCount, 0);
    EXPECT_EQ(model_.volume, volume);
    EXPECT_EQ(model_.cellStress, stressBefore);
    ASSERT_TRUE(outcome.message().has_value());
}

TEST_F(OptimizationStepTest, InvalidLambdaAndTheStepLimitAreRefusedBeforeAnythingChanges) {
    struct Case {
        Single lambda;
        Integer stepCount;
    };
    for (const Case c : {Case{0.0F, 0}, Case{1.01F, 5}, Case{0.05F, 32767}}) {
        ModelState m = model_;
        m.lambda = c.lambda;
        m.stepCount = c.stepCount;
        m.historyOn = kTrue;
        const auto potentials = m.cellPotential;
        const auto states = m.cellState;
        const auto outcome = RunOptimizationStep(m, history_);
        ASSERT_TRUE(outcome.refusal.has_value());
        EXPECT_EQ(outcome.refusal->title, kWarningTitle);
        EXPECT_EQ(m.stepCount, c.stepCount);  // never wraps to -32768
        EXPECT_EQ(m.cellPotential, potentials);
        EXPECT_EQ(m.cellState, states);
    }
}

TEST_F(OptimizationStepTest, LastStepBeforeTheLimitStillRuns) {
    model_.stepCount = 32766;
    const auto outcome = RunOptimizationStep(model_, history_);
    ASSERT_TRUE(outcome.completed());
    EXPECT_EQ(outcome.step, 32766);
    EXPECT_EQ(model_.stepCount, 32767);
}

TEST_F(OptimizationStepTest, FailedHistoryWriteStopsRecordingButNotTheStep) {
    model_.historyOn = kTrue;  // flag set but the file closed: the write cannot happen
    const auto outcome = RunOptimizationStep(model_, history_);
    EXPECT_TRUE(outcome.completed());
    ASSERT_TRUE(outcome.historyFailure.has_value());
    EXPECT_EQ(model_.historyOn, kFalse);
    EXPECT_EQ(model_.stepCount, 1);
}

// With lambda 1 a potential is exactly 2 x its over-stressed positions: the first step sets
// them, the second finds everything as it was.
TEST_F(OptimizationStepTest, FixedPointIsSeenWhenStatesPotentialsAndStressesRepeat) {
    model_.stressTarget = 0;
    model_.lambda = 1;
    ASSERT_TRUE(RunAnalysisCommand(model_).completed());
    const auto first = RunOptimizationStep(model_, history_);
    ASSERT_TRUE(first.completed());
    EXPECT_EQ(first.changedCells, 0);
    EXPECT_FALSE(first.fixedPoint);  // the potentials went from 10 to 2 n
    const ModelState before = model_;
    for (int k = 0; k < 3; ++k) {
        const auto next = RunOptimizationStep(model_, history_);
        ASSERT_TRUE(next.completed());
        EXPECT_TRUE(next.fixedPoint) << "step " << next.step;
    }
    EXPECT_EQ(model_.cellPotential, before.cellPotential);
    EXPECT_EQ(model_.cellStress, before.cellStress);
    EXPECT_EQ(model_.nodeDisp, before.nodeDisp);
}

TEST_F(OptimizationStepTest, SwitchedCellOrMovedStressIsNoFixedPoint) {
    model_.stressTarget = 0;
    model_.lambda = 1;
    ASSERT_TRUE(RunAnalysisCommand(model_).completed());
    ASSERT_TRUE(RunOptimizationStep(model_, history_).completed());
    ASSERT_TRUE(RunOptimizationStep(model_, history_).fixedPoint);

    // A heavier load between two steps: no cell switches, but the stresses come out new.
    model_.nodeLoad(model_.nodeCount, 2) *= 2;
    const auto loaded = RunOptimizationStep(model_, history_);
    EXPECT_EQ(loaded.changedCells, 0);
    EXPECT_FALSE(loaded.fixedPoint);

    // A cell taken out between two steps: its over-stressed neighbourhood switches it back.
    model_.cellState(2, 3) = cell::kEmpty;
    const auto refilled = RunOptimizationStep(model_, history_);
    EXPECT_EQ(refilled.changedCells, 1);
    EXPECT_EQ(model_.cellState(2, 3), cell::kDesign);
    EXPECT_FALSE(refilled.fixedPoint);
}

}  // namespace
}  // namespace vost
