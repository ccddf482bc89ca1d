/*
 * Feeds hand-made step outcomes to a RunWatch, so the rules can be tested without a model or an
 * analysis. Record updates the number of steps, the unchanged steps in a row and the start of a
 * fixed point. End compares these with the rules it is given and stores no decision. BeginRun and
 * ModelChanged each clear a different part of that state.
 */
#include "optimize/StoppingRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vost {
namespace {

// A step as the watch sees it: how many cells it switched, and whether it was exact.
struct Seen {
    int changed;
    bool fixed;
};

struct WatchCase {
    const char* name;
    StoppingRules rules;
    std::vector<Seen> steps;
    int endsAfter;  // steps recorded when End first said so; 0: never
    RunEnd end;
    // The number of the step, counted from 0, and not how many steps were recorded.
    std::optional<Integer> fixedSince;  // after all steps
};

class RunWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(RunWatchTest, EndsByTheFirstRuleMetAndKeepsTheFixedPoint) {
    const WatchCase& c = GetParam();
    RunWatch watch;
    watch.BeginRun();
    int endedAt = 0;
    RunEnd end = RunEnd::None;
    // Recording goes on after the end, because the fixed point is checked over the whole sequence.
    // The first end is kept, with 0 standing for none so far.
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        StepOutcome step;
        step.step = static_cast<Integer>(k);
        step.changedCells = c.steps[k].changed;
        step.fixedPoint = c.steps[k].fixed;
        watch.Record(step);
        if (endedAt == 0 && watch.End(c.rules) != RunEnd::None) {
            endedAt = static_cast<int>(k + 1);
            end = watch.End(c.rules);
        }
    }
    EXPECT_EQ(endedAt, c.endsAfter);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(watch.fixedPointSince(), c.fixedSince);
}

const Seen kChange{3, false};
// No cell switched, but potentials or stresses still moved. That is enough for the stable rule and
// not for a fixed point.
const Seen kSame{0, false};
const Seen kFixed{0, true};

// With a limit of 3, the sequence same, same, change, same, same, same counts 1, 2, 0, 1, 2, 3 and
// ends after step six. In the fixed point case the third step has number 2, which is where the
// fixed point starts although two more follow.
INSTANTIATE_TEST_SUITE_P(
    Rules, RunWatchTest,
    ::testing::Values(
        WatchCase{"NoRuleNeverEnds", {}, {kChange, kSame, kSame}, 0, RunEnd::None, {}},
        WatchCase{
            "Budget", {3, {}}, {kChange, kChange, kChange, kChange}, 3, RunEnd::StepBudget, {}},
        WatchCase{"StableAfterKUnchangedInARow",
                  {{}, 3},
                  {kSame, kSame, kChange, kSame, kSame, kSame},
                  6,
                  RunEnd::Stable,
                  {}},
        // A cycle switches cells every few steps: never K in a row, never a fixed point.
        WatchCase{"CycleIsNeitherStableNorFixed",
                  {{}, 3},
                  {kChange, kSame, kSame, kChange, kSame, kSame, kChange, kSame, kSame, kChange},
                  0,
                  RunEnd::None,
                  {}},
        WatchCase{"BudgetFirstWhenBothAreMet", {2, 2}, {kSame, kSame}, 2, RunEnd::StepBudget, {}},
        WatchCase{"FixedPointFromItsFirstStep",
                  {{}, 2},
                  {kChange, kSame, kFixed, kFixed, kFixed},
                  3,
                  RunEnd::Stable,
                  Integer{2}},
        WatchCase{
            "FixedPointLostWhenAStepMoves", {}, {kFixed, kFixed, kSame}, 0, RunEnd::None, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunWatch, ANewRunCountsAfreshAndAnEditForgetsWhatWasUnchanged) {
    const StoppingRules rules{2, 2};
    RunWatch watch;
    StepOutcome same;
    // The other fields keep their defaults: step number 0 and no changed cells. Each record
    // therefore also counts as unchanged.
    same.fixedPoint = true;
    watch.Record(same);
    watch.Record(same);
    // Both limits of 2 are reached together, and the budget is the one named.
    EXPECT_EQ(watch.End(rules), RunEnd::StepBudget);
    watch.BeginRun();
    EXPECT_EQ(watch.End(rules), RunEnd::None);
    EXPECT_EQ(watch.fixedPointSince(), Integer{0});  // a fixed point outlives the run
    watch.Record(same);
    // An edit makes the earlier results say nothing about the next step, so the unchanged count
    // and the fixed point go. The number of steps made stays true.
    watch.ModelChanged();
    EXPECT_EQ(watch.unchangedSteps(), 0);
    EXPECT_FALSE(watch.fixedPointSince().has_value());
    EXPECT_EQ(watch.stepsRun(), 1);  // the budget keeps counting
}

TEST(RunWatch, StatusTextsNameTheRule) {
    const StoppingRules rules{400, 20};
    // The number shown is the limit from the rules, so the text needs no watch. Without an end it
    // is empty.
    EXPECT_EQ(RunEndStatusText(RunEnd::StepBudget, rules), "  上限400で停止");
    EXPECT_EQ(RunEndStatusText(RunEnd::Stable, rules), "  20回不変で停止");
    EXPECT_EQ(RunEndStatusText(RunEnd::None, rules), "");
    EXPECT_EQ(FixedPointStatusText(41), "  不動点(41～)");
}

}  // namespace
}  // namespace vost
