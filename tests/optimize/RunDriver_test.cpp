/*
 * Runs the driver against a plain loop over RunOptimizationStep and through each way a run can
 * end: a stopping rule, a full step counter, a failed step or the caller. Begin opens a run and
 * clears its counts. Run then repeats steps and returns a summary, while Step makes one step and
 * leaves it to the caller to ask RuleEnd or End. The model, the history and the analysis reuse
 * belong to the caller and are passed in on each call, so the driver itself keeps the rules and
 * the counts.
 */
#include "optimize/RunDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CantileverModels.h"
#include "UnreliableModels.h"
#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "model/GridIndex.h"

namespace vost {
namespace {

// The 8 x 4 cantilever analysed as the FEA command leaves it.
ModelState Analysed() {
    ModelState m = testing::DesignCantilever(8, 4);
    EXPECT_TRUE(RunAnalysisCommand(m).completed());
    return m;
}

// Equal bits are a stricter test than equal doubles, since 0.0 and -0.0 compare equal. Copying the
// bytes is the defined way to read them as an integer.
std::uint64_t Bits(Double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The loop each caller used to write for itself: steps while no rule is met and the counter
// allows, a watch of the completed ones.
struct ReferenceRun {
    std::vector<std::uint64_t> volumes;
    RunWatch watch;
    RunEnd end = RunEnd::None;
};
// Advances the caller's model, so its step counter can be compared afterwards.
ReferenceRun RunByHand(ModelState& m, const StoppingRules& rules, AnalysisReuse* reuse) {
    ReferenceRun run;
    HistoryFile history;
    run.watch.BeginRun();
    // The rules are asked before each step, so a run whose rule is already met makes none. The
    // counter is checked here because a step at the maximum would be refused.
    while (run.watch.End(rules) == RunEnd::None && m.stepCount < kIntegerMax) {
        const StepOutcome step = RunOptimizationStep(m, history, reuse);
        // A step that failed is not recorded, so it counts neither for the budget nor as
        // unchanged.
        if (!step.completed())
            break;
        run.watch.Record(step);
        run.volumes.push_back(Bits(m.volume));
    }
    run.end = run.watch.End(rules);
    return run;
}

struct RulesCase {
    const char* name;
    StoppingRules rules;
    // RunStop and not the RunEnd of the rules, because a driven run can also end by the counter or
    // by a failed step.
    RunStop end;
};

class RunDriverRulesTest : public ::testing::TestWithParam<RulesCase> {};

// The same steps, bit for bit, and the same end as the loop it replaces.
TEST_P(RunDriverRulesTest, StepsAsTheHandWrittenLoopDidAndNamesTheRule) {
    const RulesCase& c = GetParam();
    ModelState byHand = Analysed();
    // Copied before either run starts, so both begin with the same stresses, potentials and
    // counter.
    ModelState driven = byHand;
    // One each, so that nothing kept from the first run can help or disturb the second.
    AnalysisReuse handReuse, drivenReuse;
    const ReferenceRun reference = RunByHand(byHand, c.rules, &handReuse);

    RunDriver driver(c.rules);
    driver.Begin();
    HistoryFile history;
    std::vector<std::uint64_t> volumes;
    // The callback runs after each completed step, when the model already holds the new volume.
    // Returning true lets the run go on.
    const RunSummary summary = driver.Run(driven, history, &drivenReuse, [&](const StepOutcome&) {
        volumes.push_back(Bits(driven.volume));
        return true;
    });
    EXPECT_EQ(volumes, reference.volumes);
    EXPECT_EQ(summary.end, c.end);
    EXPECT_EQ(summary.stepsRun, reference.watch.stepsRun());
    EXPECT_EQ(summary.lastStep, reference.watch.lastStep());
    EXPECT_EQ(summary.unchangedSteps, reference.watch.unchangedSteps());
    EXPECT_EQ(summary.fixedPointSince, reference.watch.fixedPointSince());
    EXPECT_FALSE(summary.failedStep.has_value());
    EXPECT_EQ(driven.stepCount, byHand.stepCount);
}

// The first number of the rules is the step budget, the second how many unchanged steps in a row
// count as stable. With {3, 30} the budget has to win, since 30 unchanged steps cannot fit into 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, RunDriverRulesTest,
    ::testing::Values(RulesCase{"Budget", {7, {}}, RunStop::StepBudget},
                      RulesCase{"StableBeforeTheBudget", {kMaxRuleSteps, 2}, RunStop::Stable},
                      RulesCase{"BudgetBeforeStable", {3, 30}, RunStop::StepBudget}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunDriverTest, EndsWhenTheStepCounterIsFull) {
    ModelState m = Analysed();
    // Leaves room for two steps, numbered kIntegerMax - 2 and kIntegerMax - 1. The second one
    // raises the counter to its maximum, and the driver must stop there without trying a third.
    m.stepCount = kIntegerMax - 2;
    RunDriver driver({kMaxRuleSteps, {}});
    driver.Begin();
    HistoryFile history;
    // Neither a reuse object nor a callback is given. Both are optional, and an empty callback
    // must not be called.
    const RunSummary summary = driver.Run(m, history, nullptr, {});
    EXPECT_EQ(summary.end, RunStop::CounterEnd);
    EXPECT_EQ(RunStopName(summary.end), "limit");
    EXPECT_EQ(summary.stepsRun, 2);
    EXPECT_EQ(summary.lastStep, kIntegerMax - 1);
    EXPECT_EQ(m.stepCount, kIntegerMax);
}

TEST(RunDriverTest, AStepThatCannotBeCompletedEndsTheRunAndIsReturned) {
    ModelState m = Analysed();
    // Set after the analysis, as the FEA command would refuse this value too.
    m.lambda = 0;  // refused before the rule runs
    RunDriver driver({5, {}});
    driver.Begin();
    HistoryFile history;
    int completed = 0;
    const RunSummary summary = driver.Run(m, history, nullptr, [&](const StepOutcome&) {
        ++completed;
        return true;
    });
    EXPECT_EQ(summary.end, RunStop::StepFailed);
    EXPECT_EQ(RunStopName(summary.end), "failed");
    // The callback hears of completed steps only. The failed one is handed back in the summary, so
    // the caller can still show its message.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(summary.stepsRun, 0);
    ASSERT_TRUE(summary.failedStep.has_value());
    EXPECT_TRUE(summary.failedStep->refusal.has_value());
}

TEST(RunDriverTest, TheCallerStopsAfterAStepAndSeesTheModelBeforeEach) {
    ModelState m = Analysed();
    RunDriver driver({10, {}});
    driver.Begin();
    HistoryFile history;
    std::vector<Integer> before;
    // The first callback returns false at step 2, after steps 0, 1 and 2 have run. The second one
    // is called before each step and sees the counter at 0, 1 and 2. It is not called a fourth
    // time.
    const RunSummary summary = driver.Run(
        m, history, nullptr, [&](const StepOutcome& step) { return step.step < 2; },
        [&](const ModelState& model) { before.push_back(model.stepCount); });
    // A stop by the caller is not the end of a rule, so no end is named.
    EXPECT_EQ(summary.end, RunStop::None);
    EXPECT_EQ(summary.stepsRun, 3);
    EXPECT_EQ(before, (std::vector<Integer>{0, 1, 2}));
}

// Every completed step counts, from the first unreliable one on; a new run counts afresh.
TEST(RunDriverTest, CountsTheUnreliableStepsOfTheRunAndKeepsTheFirst) {
    ModelState m = unreliable::HeldBeamWithALooseBlock();
    ASSERT_TRUE(RunAnalysisCommand(m).completed());
    RunDriver driver({3, {}});
    driver.Begin();
    HistoryFile history;
    const RunSummary summary = driver.Run(m, history, nullptr, {});
    EXPECT_EQ(summary.end, RunStop::StepBudget);
    EXPECT_EQ(summary.unreliableSteps, 3);
    // The number of the step and not a count: the first step after an analysis has number 0.
    EXPECT_EQ(summary.firstUnreliable, 0);
    EXPECT_FALSE(summary.firstUnreliableMessage.text.empty());
    driver.Begin();
    // Summary can be asked without running. It describes the run just begun, which has no steps
    // yet.
    EXPECT_EQ(driver.Summary(RunStop::None).unreliableSteps, 0);
}

// Stepped one at a time, as the window does from its timer: rules set during the run count
// from then on.
TEST(RunDriverTest, RulesSetDuringARunCountFromThen) {
    ModelState m = Analysed();
    RunDriver driver;
    driver.Begin();
    HistoryFile history;
    for (int k = 0; k < 4; ++k) {
        // Without rules the driver never ends by itself, so the four steps only build up a count
        // that the new rules must ignore.
        ASSERT_TRUE(driver.Step(m, history, nullptr).completed());
        EXPECT_EQ(driver.RuleEnd(), RunStop::None);
    }
    // If the four earlier steps counted, a budget of 2 would be used up at once. Instead it takes
    // two more steps.
    driver.SetRules({2, {}});
    EXPECT_EQ(driver.RuleEnd(), RunStop::None);
    driver.Step(m, history, nullptr);
    EXPECT_EQ(driver.RuleEnd(), RunStop::None);
    driver.Step(m, history, nullptr);
    EXPECT_EQ(driver.RuleEnd(), RunStop::StepBudget);
    // End also looks at the counter of the model. That still has room here, so it gives the same
    // answer as RuleEnd.
    EXPECT_EQ(driver.End(m), RunStop::StepBudget);
}

}  // namespace
}  // namespace vost
