#include "export/Outline.h"

#include <gtest/gtest.h>

#include <numeric>

#include "export/PatternModels.h"

namespace vost {
namespace {

using testing::PatternModel;

// Corners in cell units from the domain's lower-left corner.
std::vector<OutlinePoint> Cells(std::initializer_list<std::pair<int, int>> corners) {
    std::vector<OutlinePoint> points;
    for (const auto& [i, j] : corners) {
        points.push_back({testing::kPatternX0 + i * testing::kPatternCell,
                          testing::kPatternY0 + j * testing::kPatternCell});
    }
    return points;
}

TEST(Outline, StraightSidesAreOneSegmentEach) {
    const Outline o = TraceOutline(PatternModel({"#..", "###", "###"}));
    ASSERT_EQ(o.loops.size(), 1U);
    EXPECT_EQ(o.loops[0].corners, Cells({{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 3}, {0, 3}}));
    EXPECT_DOUBLE_EQ(SignedArea(o.loops[0]), 7 * 100.0);
}

// Two cells that share only a corner are two parts whose loops both pass through it.
TEST(Outline, CellsMeetingAtACornerStaySeparate) {
    const Outline o = TraceOutline(PatternModel({".#", "#."}));
    ASSERT_EQ(o.partCount, 2);
    ASSERT_EQ(o.loops.size(), 2U);
    EXPECT_EQ(o.loops[0].corners, Cells({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(o.loops[1].corners, Cells({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST(Outline, HoleRunsClockwiseAfterItsOuterLoop) {
    const Outline o = TraceOutline(PatternModel({"###", "#x#", "#N#"}));
    ASSERT_EQ(o.loops.size(), 2U);
    EXPECT_EQ(o.loops[1].part, 0);
    EXPECT_EQ(o.loops[1].corners, Cells({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    EXPECT_DOUBLE_EQ(SignedArea(o.loops[0]) + SignedArea(o.loops[1]), 8 * 100.0);
}

TEST(Outline, PartInsideAHoleHasItsOwnNumber) {
    const Outline o = TraceOutline(PatternModel({"#####", "#...#", "#.#.#", "#...#", "#####"}));
    ASSERT_EQ(o.partCount, 2);
    ASSERT_EQ(o.loops.size(), 3U);
    EXPECT_EQ(o.loops[2].part, 1);
    EXPECT_GT(SignedArea(o.loops[2]), 0);
}

TEST(Outline, NoMaterialNoLoops) {
    EXPECT_TRUE(TraceOutline(PatternModel({"..", "x."})).loops.empty());
    EXPECT_TRUE(TraceOutline(ModelState{}).loops.empty());
}

TEST(Outline, DamagedNodeArraysAreRefused) {
    ModelState m = PatternModel({"##"});
    m.nodeXY.resize(0, 2, 1, 2);
    EXPECT_THROW(TraceOutline(m), IndexError);
}

}  // namespace
}  // namespace vost
