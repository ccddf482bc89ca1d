/*
 * Checks how NumberEquations hands out equation numbers: node by node in ascending order, x before
 * y, skipping fixed directions and nodes of no active cell, which keep 0. The returned count
 * equals the highest number given, and elementDof repeats the node numbers corner by corner for
 * each element. The tests set cells and supports first, then call ActivateNodes, which derives
 * nodeActive from the cells and clears old numbers, and call NumberEquations last.
 */
#include "fea/Numbering.h"

#include <gtest/gtest.h>

#include "fea/ActiveMesh.h"
#include "fea/FeaModels.h"

namespace vost {
namespace {

using testing::Domain;
using testing::FillCells;
using testing::Fix;
using testing::FromPicture;
using testing::Node;

// Nodes run along the bottom row (1 to 3) and then the top row (4 to 6), so 1 and 4 form the left
// edge. The other four nodes have two free directions each, which makes 8.
TEST(NumberEquations, TwoCellsFixedAtTheLeftEdge) {
    ModelState m = Domain(2, 1);
    FillCells(m, cell::kDesign);
    Fix(m, 1, true, true);
    Fix(m, 4, true, true);
    ActivateNodes(m);
    ASSERT_EQ(NumberEquations(m), Integer{8});
    // Row 0 is padding so that the node number can be the index.
    const int expectedNodeDof[7][2] = {{0, 0}, {0, 0}, {1, 2}, {3, 4}, {0, 0}, {5, 6}, {7, 8}};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(m.nodeDof(n, 1), expectedNodeDof[n][0]) << "node " << n;
        EXPECT_EQ(m.nodeDof(n, 2), expectedNodeDof[n][1]) << "node " << n;
    }
    // Corners go counter-clockwise from the lower left, x then y: element 1 has nodes 1, 2, 5, 4,
    // and its fixed nodes 1 and 4 give the zeros at both ends.
    const int element1[] = {0, 0, 1, 2, 5, 6, 0, 0};
    const int element2[] = {1, 2, 3, 4, 7, 8, 5, 6};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(m.elementDof(1, k), element1[k - 1]) << "k " << k;
        EXPECT_EQ(m.elementDof(2, k), element2[k - 1]) << "k " << k;
    }
}

TEST(NumberEquations, WithoutActiveCellsThereAreNoEquations) {
    // Removed and empty cells alike leave their nodes inactive.
    ModelState m = FromPicture({"x.", ".x"});
    ActivateNodes(m);
    EXPECT_EQ(NumberEquations(m), Integer{0});
    for (int e = 1; e <= m.elementCount; ++e) {
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(m.elementDof(e, k), 0);
        }
    }
}

TEST(NumberEquations, OnlyCornersOfActiveCellsAndFreeDirectionsGetNumbers) {
    // Active cell at the lower left only; the node at the upper right touches none.
    ModelState m = FromPicture({"..", "1."});
    // This node is free and loaded, yet neither gives it an equation without an active cell beside
    // it.
    Fix(m, Node(m, 3, 3), false, false);
    m.nodeLoad(Node(m, 3, 3), 1) = 100;
    m.nodeFix(Node(m, 2, 2), 1) = -7;  // any non-zero value fixes
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    ActivateNodes(m);
    EXPECT_EQ(m.nodeActive(Node(m, 2, 2)), 1);  // shared with empty cells, still active
    EXPECT_EQ(m.nodeActive(Node(m, 3, 3)), 0);
    EXPECT_EQ(m.nodeActive(Node(m, 3, 1)), 0);
    // Four active nodes have eight directions; two are fixed, which leaves 6.
    ASSERT_EQ(NumberEquations(m), Integer{6});
    EXPECT_EQ(m.nodeDof(Node(m, 1, 1), 1), 1);
    EXPECT_EQ(m.nodeDof(Node(m, 1, 1), 2), 0);
    EXPECT_EQ(m.nodeDof(Node(m, 2, 1), 1), 2);
    EXPECT_EQ(m.nodeDof(Node(m, 2, 1), 2), 3);
    EXPECT_EQ(m.nodeDof(Node(m, 1, 2), 1), 4);
    EXPECT_EQ(m.nodeDof(Node(m, 2, 2), 1), 0);
    EXPECT_EQ(m.nodeDof(Node(m, 2, 2), 2), 6);
    EXPECT_EQ(m.nodeDof(Node(m, 3, 3), 1), 0);
}

TEST(NumberEquations, SideBySideCellsShareTheEdgeNumbers) {
    ModelState m = Domain(2, 1);
    FillCells(m, cell::kNonDesign);
    ActivateNodes(m);
    ASSERT_EQ(NumberEquations(m), Integer{12});
    // Element 1's right edge (local corners 2, 3) is element 2's left edge (corners 1, 4).
    EXPECT_EQ(m.elementDof(1, 3), m.elementDof(2, 1));
    // Corner k owns entries 2k - 1 and 2k, so corner 2 (3, 4) meets corner 1 (1, 2), and corner 3
    // (5, 6) meets corner 4 (7, 8).
    EXPECT_EQ(m.elementDof(1, 4), m.elementDof(2, 2));
    EXPECT_EQ(m.elementDof(1, 5), m.elementDof(2, 7));
    EXPECT_EQ(m.elementDof(1, 6), m.elementDof(2, 8));
}

TEST(NumberEquations, StaleNumbersOfANodeThatLeftTheStructureAreCleared) {
    ModelState m = Domain(2, 1);
    FillCells(m, cell::kDesign);
    ActivateNodes(m);
    ASSERT_EQ(NumberEquations(m), Integer{12});
    // Node 3 takes its two equations with it, so 12 becomes 10, and its old numbers must not
    // survive the second numbering.
    m.nodeActive(3) = 0;  // as if a cell edit had not been followed by a redraw
    ASSERT_EQ(NumberEquations(m), Integer{10});
    EXPECT_EQ(m.nodeDof(3, 1), 0);
    EXPECT_EQ(m.nodeDof(3, 2), 0);
}

TEST(NumberEquations, NumbersPastThe16BitRange) {
    // 8192 x 1 cells: 16386 nodes, 32772 free directions.
    ModelState m = Domain(8192, 1, 1);
    FillCells(m, cell::kDesign);
    ActivateNodes(m);
    // Asked before any numbers exist, so the count has to come from activity and supports alone.
    EXPECT_EQ(CountEquations(m), 32772);
    // A signed 16-bit number ends at 32767, five short of this count.
    EXPECT_EQ(NumberEquations(m), Index{32772});
    EXPECT_EQ(m.nodeDof(16386, 2), 32772);
    EXPECT_EQ(m.elementDof(8192, 6), 32772);  // corner 3, y
}

TEST(ActivateNodes, ClearsEquationNumbers) {
    ModelState m = Domain(1, 1);
    FillCells(m, cell::kDesign);
    ActivateNodes(m);
    ASSERT_EQ(NumberEquations(m), Integer{8});
    m.cellState(1, 1) = cell::kEmpty;
    // NumberEquations is not called again, so the zeros below must come from ActivateNodes itself.
    ActivateNodes(m);
    for (int n = 1; n <= m.nodeCount; ++n) {
        EXPECT_EQ(m.nodeActive(n), 0);
        EXPECT_EQ(m.nodeDof(n, 1), 0);
        EXPECT_EQ(m.nodeDof(n, 2), 0);
    }
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(m.elementDof(1, k), 0);
    }
}

}  // namespace
}  // namespace vost
