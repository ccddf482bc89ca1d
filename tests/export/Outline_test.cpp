/*
 * Checks that TraceOutline turns the material cells of a model into closed rings of corner points,
 * each with a part number and a hole flag. PatternModel builds the model from a picture whose top
 * row comes first, and Cells gives the expected corners counted from the lower left. Several tests
 * compare rings corner by corner and so fix the starting corner and the direction as well.
 * OutlineRings instead checks rules that hold wherever a ring starts: no repeated points, signs,
 * counts and total area. The last tests cover models without material and arrays cut short.
 */
#include "export/Outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "export/PatternModels.h"

namespace vost {
namespace {

using testing::PatternModel;

// Corners in cell units from the domain's lower-left corner.
std::vector<OutlinePoint> Cells(std::initializer_list<std::pair<int, int>> corners) {
    std::vector<OutlinePoint> points;
    for (const auto& [i, j] : corners) {
        // Corner (3, 2) becomes (-40 + 30, 20 + 20) = (-10, 40) mm. These are small whole numbers,
        // which Single holds exactly, so the tests may compare corners for equality.
        points.push_back({testing::kPatternX0 + static_cast<Single>(i) * testing::kPatternCell,
                          testing::kPatternY0 + static_cast<Single>(j) * testing::kPatternCell});
    }
    return points;
}

TEST(Outline, StraightSidesAreOneSegmentEach) {
    // Grid points inside a straight side, such as (1, 0), must not appear as corners. The ring
    // starts at the lower left and runs counterclockwise, which makes its area positive: 7 cells
    // of 100 square mm.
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
    // The picture's last line is the bottom row, so the lower left cell comes first. Point (1, 1)
    // ends up in both loops.
    EXPECT_EQ(o.loops[0].corners, Cells({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(o.loops[1].corners, Cells({{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST(Outline, HoleRunsClockwiseAfterItsOuterLoop) {
    // The removed cell counts as a hole and the non-design cell as material. The outer loop gives
    // 900 and the clockwise hole -100, together the 8 material cells.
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
    // The loops come as outer ring, its hole, then the island, which is a part of its own with a
    // positive area and not a second hole.
    EXPECT_EQ(o.loops[2].part, 1);
    EXPECT_GT(SignedArea(o.loops[2]), 0);
}

// A vertex where two material cells of one part meet diagonally splits the boundary into two
// rings that touch there; cells of two parts meeting so stay two polygons. Either way no ring
// passes a point twice, and each part has one outer ring.
struct RingCase {
    const char* name;
    std::vector<std::string> picture;
    int parts, holes;
};

class OutlineRings : public ::testing::TestWithParam<RingCase> {};

TEST_P(OutlineRings, AreSimpleAndAddUpToTheMaterial) {
    const RingCase& tc = GetParam();
    const ModelState m = PatternModel(tc.picture);
    const Outline o = TraceOutline(m);
    EXPECT_EQ(o.partCount, tc.parts);
    // One counter for each part. The checked access below throws if a loop carries a part number
    // outside 0 to partCount - 1.
    std::vector<int> outerRings(static_cast<std::size_t>(o.partCount), 0);
    int holes = 0;
    double area = 0;
    for (const OutlineLoop& loop : o.loops) {
        // Comparing all pairs also shows that a ring does not repeat its first point at the end.
        for (std::size_t a = 0; a < loop.corners.size(); ++a) {
            for (std::size_t b = a + 1; b < loop.corners.size(); ++b) {
                EXPECT_NE(loop.corners[a], loop.corners[b]) << "ring of part " << loop.part;
            }
        }
        EXPECT_EQ(SignedArea(loop) < 0, loop.hole);
        holes += loop.hole ? 1 : 0;
        outerRings.at(static_cast<std::size_t>(loop.part)) += loop.hole ? 0 : 1;
        area += SignedArea(loop);
    }
    EXPECT_EQ(holes, tc.holes);
    EXPECT_EQ(outerRings, std::vector<int>(static_cast<std::size_t>(tc.parts), 1));
    int cells = 0;
    for (const std::string& row : tc.picture) {
        cells += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](char ch) { return ch == '#' || ch == 'N'; }));
    }
    // Holes count negative, so the sum is the material alone. In the first picture the outer ring
    // encloses 11 cells and the hole 1: 1100 - 100 = 1000, for 10 material cells. Whole numbers of
    // this size are exact, hence no tolerance.
    EXPECT_EQ(area, cells * 100.0);
}

// Cells that meet at a corner alone belong to different parts, so the checkerboard has 8 parts. An
// empty cell shut in by two parts together is a hole of neither, which is why such pictures expect
// 0 holes.
INSTANTIATE_TEST_SUITE_P(
    Pictures, OutlineRings,
    ::testing::Values(
        RingCase{"HoleTouchingTheOutsideAtACorner", {".###", "#.##", "####"}, 1, 1},
        RingCase{"TwoHolesMeetingAtACorner", {"####", "#.##", "##.#", "####"}, 1, 2},
        RingCase{"ThreeHolesInADiagonalChain", {"#####", "#.###", "##.##", "###.#", "#####"}, 1, 3},
        RingCase{"PeninsulaInAHole", {"#####", "#.#.#", "#...#", "#...#", "#####"}, 1, 1},
        RingCase{"IslandInAHoleTouchingItAtACorner",
                 {"######", "#....#", "#.#..#", "##...#", "######"},
                 2,
                 1},
        RingCase{"TwoPartsEnclosingEmptyCells", {".##", "#.#", "##."}, 2, 0},
        RingCase{"Checkerboard", {"#.#.", ".#.#", "#.#.", ".#.#"}, 8, 0},
        RingCase{"EmptyChannelBetweenTwoParts", {".####", "#..##", "##..#", "####."}, 2, 0}),
    [](const ::testing::TestParamInfo<RingCase>& row) { return row.param.name; });

TEST(Outline, HoleAtAPinchPointIsItsOwnRing) {
    const Outline o = TraceOutline(PatternModel({".##", "#.#", "###"}));
    ASSERT_EQ(o.loops.size(), 2U);
    // Point (1, 2), where the hole touches the outside, stands once in this ring and once in the
    // hole's ring; a single ring through both would pass it twice.
    EXPECT_EQ(o.loops[0].corners, Cells({{0, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 2}, {0, 2}}));
    EXPECT_TRUE(o.loops[1].hole);
    EXPECT_EQ(o.loops[1].corners, Cells({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
}

TEST(Outline, NoMaterialNoLoops) {
    EXPECT_TRUE(TraceOutline(PatternModel({"..", "x."})).loops.empty());
    EXPECT_TRUE(TraceOutline(ModelState{}).loops.empty());
}

TEST(Outline, DamagedNodeArraysAreRefused) {
    ModelState m = PatternModel({"##"});
    // The mesh has 6 nodes, but coordinates now end at node 2. The trace must throw on the first
    // node beyond that.
    m.nodeXY.resize(0, 2, 1, 2);
    EXPECT_THROW(TraceOutline(m), IndexError);
}

}  // namespace
}  // namespace vost
