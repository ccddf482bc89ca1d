/*
 * Draws small domains as text pictures, runs FindUnheldCells on them and compares the result with
 * a second picture of the cells that must be flagged. Each table row fills a ModelState with
 * cells, then fixes grid nodes, and only then runs the search. The flags found are compared cell
 * by cell, then their count, and finally the same flags go back into HasUnheldCells, so the two
 * functions are checked against each other. A separate test passes HasUnheldCells flag tables
 * whose shape does not fit the model.
 */
#include "fea/LooseParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fea/FeaModels.h"

namespace vost {
namespace {

using testing::Node;

struct GridNode {
    int i, j;  // grid point, both from 1
    bool x, y;
};

struct LooseCase {
    const char* name;
    std::vector<const char*> cells;   // top row first, as FromPicture
    std::vector<GridNode> fixed;      // supports
    std::vector<const char*> unheld;  // top row first: '#' a cell that must be flagged
};

class FindUnheldCellsTest : public ::testing::TestWithParam<LooseCase> {};

TEST_P(FindUnheldCellsTest, FlagsExactlyTheCellsOfPartsWithoutASupport) {
    const LooseCase& tc = GetParam();
    // The first string sets the width, so the picture needs at least one row and all its rows must
    // be equally long.
    ModelState m = testing::Domain(static_cast<int>(std::string(tc.cells.front()).size()),
                                   static_cast<int>(tc.cells.size()));
    // Model rows count from the bottom and picture rows from the top: with two strings, r = 1
    // reads index 2 - 1 = 1, the last one.
    for (int r = 1; r <= m.rowCount; ++r) {
        const std::string line = tc.cells[tc.cells.size() - static_cast<std::size_t>(r)];
        for (int c = 1; c <= m.colCount; ++c) {
            const char ch = line[static_cast<std::size_t>(c - 1)];
            m.cellState(r, c) = ch == '1'   ? cell::kDesign
                                : ch == '2' ? cell::kNonDesign
                                : ch == 'x' ? cell::kRemoved
                                            : cell::kEmpty;
        }
    }
    // i counts across and j upwards, each one past the cell count at the far side: {4, 2} is the
    // upper right corner of "111".
    for (const GridNode& n : tc.fixed) {
        testing::Fix(m, Node(m, n.i, n.j), n.x, n.y);
    }

    const UnheldCells found = FindUnheldCells(m);
    int expectedCount = 0;
    for (int r = 1; r <= m.rowCount; ++r) {
        const std::string line = tc.unheld[tc.unheld.size() - static_cast<std::size_t>(r)];
        for (int c = 1; c <= m.colCount; ++c) {
            const bool expected = line[static_cast<std::size_t>(c - 1)] == '#';
            expectedCount += expected ? 1 : 0;
            EXPECT_EQ(found.flags(r, c), expected ? kTrue : kFalse) << "cell " << r << ", " << c;
        }
    }
    EXPECT_EQ(found.count, expectedCount);
    EXPECT_EQ(HasUnheldCells(m, found.flags), expectedCount > 0);
}

// In the corner-node case the two blocks meet only at grid point (3, 3), which is free, so the
// support at (1, 1) leaves the upper four cells flagged. Case names become test names and must
// stay unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Parts, FindUnheldCellsTest,
    ::testing::Values(
        LooseCase{"EdgeJoinedBlockHeldAtOneNode", {"11", "11"}, {{1, 1, true, true}}, {"..", ".."}},
        LooseCase{"BlockHangingByACornerNode",
                  {"..11", "..11", "11..", "11.."},
                  {{1, 1, true, true}},
                  {"..##", "..##", "....", "...."}},
        LooseCase{"NoSupportAtAll", {"12", "11"}, {}, {"##", "##"}},
        // The shared corner node is fixed: it belongs to both parts, so both are held.
        LooseCase{
            "TwoPartsMeetingAtAFixedCornerNode", {"1.", ".1"}, {{2, 2, true, true}}, {"..", ".."}},
        LooseCase{"OneFixedDirectionHolds", {"111"}, {{4, 2, false, true}}, {"..."}},
        // A support on nodes of empty cells only holds nothing.
        LooseCase{"SupportOnlyOnEmptyCells", {"1..1"}, {{3, 1, true, true}}, {"#..#"}},
        LooseCase{"RemovedCellSeparates", {"2x1"}, {{1, 1, true, true}}, {"..#"}},
        // Joined through a winding chain of edges, not by distance.
        LooseCase{"WindingChainIsHeldAtItsFarEnd",
                  {"111", "..1", "111", "1..", "111"},
                  {{4, 6, true, true}},
                  {"...", "...", "...", "...", "..."}},
        LooseCase{"EmptyDomain", {"..", ".."}, {}, {"..", ".."}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HasUnheldCells, ATableOfAnotherShapeMarksNothing) {
    ModelState m = testing::Domain(2, 2);
    // Every flag is set, so only the 3 by 2 shape against the 2 by 2 domain can make the answer
    // false.
    Array2<Flag> stale(1, 3, 1, 2);
    stale.fill(kTrue);
    EXPECT_FALSE(HasUnheldCells(m, stale));
    EXPECT_FALSE(HasUnheldCells(m, Array2<Flag>{}));
}

}  // namespace
}  // namespace vost
