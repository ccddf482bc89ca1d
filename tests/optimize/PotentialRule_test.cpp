/*
 * Drives the potential rule on small meshes whose states and stresses are set by hand, so no
 * analysis runs between updates. UpdatePotential makes each potential (1 - lambda) times its old
 * value plus an increment of 2 lambda for each over-stressed position among the cell and its four
 * side neighbours. A design or empty cell then becomes design if its potential reaches epsilon,
 * and empty if it lies below. ResetPotentials gives present cells their starting value of 10, and
 * CheckLambda guards the range in which the rule makes sense.
 */
#include "optimize/PotentialRule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/DomainSetup.h"

namespace vost {
namespace {

// A grid of rows x cols empty cells with the default parameters (lambda 0.05, epsilon 1,
// target 0) and no stress.
ModelState Grid(int rows, int cols) {
    ModelState m;
    // The width comes first here, while cells are addressed by row and then column. The factor 100
    // matches the default element size, so the numbers of cells come out as asked.
    EXPECT_FALSE(GenerateMesh(m, static_cast<Single>(cols * 100), static_cast<Single>(rows * 100))
                     .has_value());
    return m;
}

// Present means design or non-design. A removed or empty cell keeps the potential it had, here 3
// and 0.5.
TEST(PotentialRule, ResetPutsPresentCellsAtTenAndLeavesTheOthers) {
    ModelState m = Grid(1, 4);
    m.cellState(1, 1) = cell::kDesign;
    m.cellState(1, 2) = cell::kNonDesign;
    m.cellState(1, 3) = cell::kRemoved;
    m.cellPotential(1, 3) = 3;
    m.cellPotential(1, 4) = 0.5;
    ResetPotentials(m);
    // Twice the default lambda of 0.05. The ratio of 2 is what makes five over-stressed positions
    // settle at 5 x 2 = 10, whatever lambda is.
    EXPECT_EQ(m.potentialIncrement, 0.1F);
    EXPECT_EQ(m.cellPotential(1, 1), 10);
    EXPECT_EQ(m.cellPotential(1, 2), 10);
    EXPECT_EQ(m.cellPotential(1, 3), 3);
    EXPECT_EQ(m.cellPotential(1, 4), 0.5);
}

TEST(PotentialRule, UnstressedDesignCellIsSwitchedOffInStep45) {
    ModelState m = Grid(3, 3);
    m.cellState(2, 2) = cell::kDesign;
    ResetPotentials(m);
    // Without stress a step only multiplies by 0.95. From 10 this gives 10 x 0.95^44 = 1.047,
    // still above epsilon 1, and 0.994 one step later.
    for (int step = 1; step <= 44; ++step) {
        UpdatePotential(m);
        ASSERT_EQ(m.cellState(2, 2), cell::kDesign) << "step " << step;
    }
    EXPECT_NEAR(m.cellPotential(2, 2), 1.047, 1e-3);
    UpdatePotential(m);
    EXPECT_EQ(m.cellState(2, 2), cell::kEmpty);
    EXPECT_NEAR(m.cellPotential(2, 2), 0.994, 1e-3);
}

TEST(PotentialRule, EmptyCellBelowOneOverstressedCellIsSwitchedOnInStep14) {
    ModelState m = Grid(3, 3);
    // A non-design cell cannot be switched by the rule, so the source of the stress stays in place
    // through all steps.
    m.cellState(3, 2) = cell::kNonDesign;
    m.cellStress(3, 2) = 5;  // the position (r + 1, c) of cell (2, 2)
    // One counted position adds 0.1 a step, so after k steps the potential is 2 x (1 - 0.95^k):
    // 0.973 for k = 13 and 1.025 for k = 14, the first value to reach epsilon.
    for (int step = 1; step <= 13; ++step) {
        UpdatePotential(m);
        ASSERT_EQ(m.cellState(2, 2), cell::kEmpty) << "step " << step;
    }
    EXPECT_NEAR(m.cellPotential(2, 2), 0.973, 1e-3);
    UpdatePotential(m);
    EXPECT_EQ(m.cellState(2, 2), cell::kDesign);
    EXPECT_NEAR(m.cellPotential(2, 2), 1.025, 1e-3);
    EXPECT_EQ(m.cellState(1, 1), cell::kEmpty);  // a diagonal neighbour does not count
}

// One update from potential 0 with a stress on the cell itself: it counts exactly when the
// stress, rounded to single precision, exceeds the target.
struct ThresholdCase {
    const char* name;
    // Double like the cell stresses, while the target is single. The cases below probe the
    // rounding between the two.
    double stress;
    float target;
    bool counts;
};

class StressThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(StressThresholdTest, CountsOnlyStrictlyAboveTheTarget) {
    ModelState m = Grid(1, 1);
    m.cellState(1, 1) = cell::kDesign;
    m.cellStress(1, 1) = GetParam().stress;
    m.stressTarget = GetParam().target;
    // No potential falls below 0 here, so the cell stays on in each case and only the count
    // matters.
    m.epsilon = 0;
    UpdatePotential(m);
    // A single cell has the border on all four sides. A stress of 0 there exceeds a target of -1,
    // which gives 4 + 1 = 5 positions and a potential of 0.5.
    const double border = GetParam().target < 0 ? 4 : 0;  // the zero border counts too
    const double own = GetParam().counts ? 1 : 0;
    // The increment is a single widened to double. A plain 0.1 would differ from it after about
    // eight digits and fail the comparison.
    EXPECT_DOUBLE_EQ(m.cellPotential(1, 1), (border + own) * static_cast<double>(0.1F));
}

// Singles near 20 lie about 0.000002 apart, so 20.000000001 rounds back to 20 and does not count,
// while the next single does. A stress too large for a single must still count as above, and a NaN
// compares false and does not.
INSTANTIATE_TEST_SUITE_P(
    PotentialRule, StressThresholdTest,
    ::testing::Values(ThresholdCase{"EqualToTarget", 20.0, 20.0F, false},
                      ThresholdCase{"EqualAfterRoundingToSingle", 0.1, 0.1F, false},
                      ThresholdCase{"AboveInDoubleButNotInSingle", 20.000000001, 20.0F, false},
                      ThresholdCase{"NextSingleAbove", std::nextafter(20.0F, 30.0F), 20.0F, true},
                      ThresholdCase{"Below", 19.0, 20.0F, false},
                      ThresholdCase{"BeyondTheSingleRange", 1e300, 20.0F, true},
                      ThresholdCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0.0F,
                                    false},
                      ThresholdCase{"NegativeTargetCountsTheZeroBorder", 0.0, -1.0F, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PotentialRule, BorderCellsSeeTheBorderAsZeroStress) {
    // Every cell over-stressed: the count of a cell is 5 minus its sides on the border.
    ModelState m = Grid(3, 4);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // The cells are all empty, yet their stresses count: the rule looks at the stress of a
            // position and not at its state. The border keeps 0, which is not above the target of
            // 0.
            m.cellStress(r, c) = 50;
        }
    }
    UpdatePotential(m);
    const double step = static_cast<double>(0.1F);
    // A corner has two sides on the border, so 5 - 2 = 3 positions count. Cells (1, 2) and (2, 4)
    // have one such side and count 4.
    EXPECT_DOUBLE_EQ(m.cellPotential(1, 1), 3 * step);
    EXPECT_DOUBLE_EQ(m.cellPotential(3, 4), 3 * step);
    EXPECT_DOUBLE_EQ(m.cellPotential(1, 2), 4 * step);
    EXPECT_DOUBLE_EQ(m.cellPotential(2, 4), 4 * step);
    EXPECT_DOUBLE_EQ(m.cellPotential(2, 2), 5 * step);
}

TEST(PotentialRule, NonDesignAndRemovedCellsAreNeverSwitched) {
    ModelState m = Grid(3, 3);
    m.cellState(1, 1) = cell::kNonDesign;  // no stress anywhere near: would decay off
    m.cellState(2, 2) = cell::kRemoved;    // every position over-stressed: would switch on
    // Cell (2, 2) and its four side neighbours, so all five positions of that cell are
    // over-stressed.
    for (auto [r, c] : {std::pair{3, 2}, {2, 1}, {2, 3}, {1, 2}, {2, 2}}) {
        m.cellStress(r, c) = 100;
    }
    m.epsilon = 5;
    // Long enough to come close to the limits. Cell (2, 2) reaches 10 x (1 - 0.95^60) = 9.54, well
    // above epsilon 5.
    for (int step = 0; step < 60; ++step) {
        UpdatePotential(m);
    }
    EXPECT_EQ(m.cellState(1, 1), cell::kNonDesign);
    EXPECT_EQ(m.cellState(2, 2), cell::kRemoved);
    EXPECT_GT(m.cellPotential(2, 2), 9.0);       // the potential itself still follows the rule
    EXPECT_EQ(m.cellState(2, 1), cell::kEmpty);  // switchable: two positions give 4 < 5
}

TEST(PotentialRule, EpsilonOutsideThePotentialRangeSwitchesEveryCellInTheFirstStep) {
    ModelState m = Grid(2, 2);
    m.cellState(1, 1) = cell::kDesign;
    // Potentials start at 0 and nothing is stressed, so they stay at 0. Equality with epsilon is
    // enough to switch a cell on.
    m.epsilon = 0;
    UpdatePotential(m);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(m.cellState(r, c), cell::kDesign);
        }
    }
    // The update above turned all four cells into design cells, so the reset puts each of them at
    // 10.
    ResetPotentials(m);
    m.stressTarget = -1;  // every position counts: the potentials stay at 10
    m.epsilon = 11;
    UpdatePotential(m);
    // 0.95 x 10 + 5 x 0.1 = 10, up to the rounding of the single precision parameters.
    EXPECT_NEAR(m.cellPotential(2, 2), 10, 1e-6);
    EXPECT_EQ(m.cellState(2, 2), cell::kEmpty);
}

TEST(PotentialRule, CellArraysOffTheGridAreRefusedBeforeAnythingChanges) {
    ModelState m = Grid(2, 2);
    m.cellState(1, 1) = cell::kDesign;
    m.cellPotential(1, 1) = 7;
    // The rule reads the neighbours at r + 1 and c + 1, so a 2 x 2 grid needs the bounds 0 to 3 in
    // both directions. The check has to come before the first write, or a throw would leave half
    // the cells updated.
    m.cellStress.resize(0, 2, 0, 2);  // stale: without the upper border
    EXPECT_THROW(UpdatePotential(m), IndexError);
    EXPECT_EQ(m.cellPotential(1, 1), 7);
    EXPECT_EQ(m.cellState(1, 1), cell::kDesign);
    // The potentials and states were sized for two rows, so they no longer cover the grid. The
    // reset must notice this before it writes a single 10.
    m.rowCount = 3;
    EXPECT_THROW(ResetPotentials(m), IndexError);
    EXPECT_EQ(m.cellPotential(1, 1), 7);
}

struct LambdaCase {
    float lambda;
    bool valid;
};

class CheckLambdaTest : public ::testing::TestWithParam<LambdaCase> {};

// The range is 0 < lambda <= 1. At 1 the old potential is forgotten completely in each step, which
// is still a usable rule.
TEST_P(CheckLambdaTest, AcceptsExactlyTheOpenUnitInterval) {
    const auto refusal = CheckLambda(GetParam().lambda);
    EXPECT_EQ(!refusal.has_value(), GetParam().valid);
    if (refusal) {
        EXPECT_EQ(refusal->title, kWarningTitle);
        EXPECT_NE(refusal->text.find("Lambda"), std::string::npos);
    }
}

// Negative zero equals zero and is refused with it, and 1.0000001F is the next single above 1. A
// NaN fails every ordered comparison, so a check that only looked for values too low or too high
// would let it pass.
INSTANTIATE_TEST_SUITE_P(
    PotentialRule, CheckLambdaTest,
    ::testing::Values(LambdaCase{0.05F, true}, LambdaCase{1.0F, true}, LambdaCase{1e-30F, true},
                      LambdaCase{0.0F, false}, LambdaCase{-0.0F, false}, LambdaCase{-0.05F, false},
                      LambdaCase{1.0000001F, false}, LambdaCase{2.5F, false},
                      LambdaCase{std::numeric_limits<float>::quiet_NaN(), false},
                      LambdaCase{std::numeric_limits<float>::infinity(), false}));

}  // namespace
}  // namespace vost
