// The canvas tools' clicks: a click in millimetres snapped to a cell or a node, the two-click
// rectangle of the cell tools and the one-click support and load tools.
#include <gtest/gtest.h>

#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/ModelSnapshot.h"
#include "model/SupportsAndLoads.h"
#include "view/CellClicks.h"
#include "view/DomainClicks.h"
#include "view/GridPicks.h"
#include "view/NodeClicks.h"

namespace vost {
namespace {

// Domain x 0..600, y 0..300 with 100 mm cells: 6 columns, 3 rows, 28 nodes.
ModelState SixByThree() {
    ModelState m;
    DesignDomainSet(m, 0, 0);
    DesignDomainSet(m, 600, 300);
    m.clickStage = 0;
    return m;
}

int CountState(const ModelState& m, Integer state) {
    int count = 0;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            count += m.cellState(r, c) == state ? 1 : 0;
        }
    }
    return count;
}

TEST(IndexEdits, SameAsTheClicksThatPickThoseIndices) {
    ModelState clicked = SixByThree();
    clicked.mouseMode = mode::kAddDesign;
    AddDesignElements(clicked, 550, 20);
    AddDesignElements(clicked, 120, 260);
    clicked.mouseMode = mode::kFixY;
    FreedomSet(clicked, 100, 0);
    clicked.loadY = -500;
    LoadSet(clicked, 600, 300);

    ModelState indexed = SixByThree();
    indexed.mouseMode = clicked.mouseMode;
    indexed.loadY = -500;
    ASSERT_FALSE(SetCellRectangle(indexed, {1, 6, 3, 2}, *CellStateOfMode(mode::kAddDesign)));
    ASSERT_FALSE(SetNodeSupport(indexed, 2, *SupportOfMode(mode::kFixY)));
    ASSERT_FALSE(SetNodeLoad(indexed, 28, 0, -500));
    indexed.pickCol1 = clicked.pickCol1;  // the two-click pick's own memory
    indexed.pickRow1 = clicked.pickRow1;
    indexed.pickCol2 = clicked.pickCol2;
    indexed.pickRow2 = clicked.pickRow2;
    EXPECT_TRUE(indexed == clicked);

    ModelState cornered;
    ASSERT_FALSE(SetDomainCorners(cornered, {6, 3}, {0, 0}));
    EXPECT_TRUE(Part<ModelDesign>(cornered) == Part<ModelDesign>(SixByThree()));
    EXPECT_TRUE(Part<ModelMesh>(cornered) == Part<ModelMesh>(SixByThree()));
}

TEST(PickCellRectangle, WorkedExampleInEitherOrder) {
    ModelState m = SixByThree();
    const auto first = AddDesignElements(m, 550, 20);
    EXPECT_EQ(first.marker.kind, Marker::Kind::CellHighlight);
    EXPECT_EQ(first.marker.x1, 500);
    EXPECT_EQ(first.marker.y2, 100);
    EXPECT_EQ(m.clickStage, 1);
    const auto last = AddDesignElements(m, 120, 260);
    EXPECT_TRUE(last.redraw);
    EXPECT_EQ(m.clickStage, 0);
    EXPECT_EQ(CountState(m, cell::kDesign), 15);
    EXPECT_EQ(m.cellState(1, 1), cell::kEmpty);
    EXPECT_EQ(m.cellState(3, 2), cell::kDesign);
}

TEST(PickCellRectangle, SameCellTwiceChangesOnlyIt) {
    ModelState m = SixByThree();
    DeleteDesignDomain(m, 250, 150);
    DeleteDesignDomain(m, 250, 150);
    EXPECT_EQ(CountState(m, cell::kRemoved), 1);
    EXPECT_EQ(m.cellState(2, 3), cell::kRemoved);
    // The tools undo each other, whatever the old state.
    AddNonDesignElements(m, 250, 150);
    AddNonDesignElements(m, 250, 150);
    EXPECT_EQ(m.cellState(2, 3), cell::kNonDesign);
    RemoveElements(m, 0, 0);
    RemoveElements(m, 599, 299);
    EXPECT_EQ(CountState(m, cell::kEmpty), 18);
}

struct EdgeCase {
    Single x, y;
    bool accepted;
};

class CellEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CellEdgeTest, LeftAndLowerEdgesBelongToTheDomain) {
    ModelState m = SixByThree();
    const auto result = AddDesignElements(m, GetParam().x, GetParam().y);
    EXPECT_EQ(!result.message.has_value(), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(result.message->title, "警告");
        EXPECT_EQ(result.message->text, "選ばれた要素は設計領域にありません。");
        EXPECT_EQ(m.clickStage, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Clicks, CellEdgeTest,
                         ::testing::Values(EdgeCase{0, 0, true}, EdgeCase{599.9F, 299.9F, true},
                                           EdgeCase{600, 100, false}, EdgeCase{100, 300, false},
                                           EdgeCase{-0.1F, 100, false},
                                           EdgeCase{100, -0.1F, false}));

TEST(PickCellRectangle, RefusedLastClickKeepsTheFirstCell) {
    ModelState m = SixByThree();
    AddDesignElements(m, 50, 50);
    const auto refused = AddDesignElements(m, 700, 50);
    ASSERT_TRUE(refused.message.has_value());
    EXPECT_EQ(m.clickStage, 1);
    AddDesignElements(m, 150, 50);
    EXPECT_EQ(CountState(m, cell::kDesign), 2);
}

TEST(PickCellRectangle, AfterClearModelEveryPickIsRefused) {
    ModelState m = SixByThree();
    m.ClearModelData();
    const auto result = AddDesignElements(m, 50, 50);
    ASSERT_TRUE(result.message.has_value());
    EXPECT_EQ(m.clickStage, 0);
}

// An abandoned setup moves the lower-left edge; a changed element size changes the grid.
// Picks must then be refused instead of reaching outside the arrays.
TEST(StaleDomain, PicksOutsideTheArraysAreRefused) {
    ModelState m = SixByThree();
    m.mouseMode = mode::kDesignDomain;
    DesignDomainSet(m, -1000, -1000);  // first corner only, then abandoned
    m.clickStage = 0;
    // Inside the stale rectangle but column 16 of a six-column mesh.
    const auto cellPick = AddDesignElements(m, 550, 250);
    EXPECT_TRUE(cellPick.message.has_value());
    const auto nodePick = LoadSet(m, 600, 300);
    EXPECT_TRUE(nodePick.message.has_value());
    // Still inside the arrays: accepted, as the mesh has such a cell.
    EXPECT_FALSE(AddDesignElements(m, -950, -950).message.has_value());

    ModelState n = SixByThree();
    n.elementSize = 10;
    n.mouseMode = mode::kFixXY;
    EXPECT_TRUE(FreedomSet(n, 590, 290).message.has_value());
    EXPECT_TRUE(AddDesignElements(n, 595, 295).message.has_value());
    const auto accepted = FreedomSet(n, 10, 0);  // grid column 2 of the new spacing: node 2
    EXPECT_FALSE(accepted.message.has_value());
    EXPECT_EQ(n.nodeFix(2, 1), 1);
}

// Domain x 100..700 built with 100 mm cells, then the element size set to 200: grid lines
// now lie half-way between the mesh columns, so (g - domainXMin) / elementSize is k + 0.5.
// The index is round(q + 1), halves to even, which differs from round(q) + 1 exactly there.
struct HalfStepCase {
    Single x;
    Integer column;  // of the cell pick and of the node pick alike
};

class HalfStepIndexTest : public ::testing::TestWithParam<HalfStepCase> {};

TEST_P(HalfStepIndexTest, IndexIsRoundedAfterAddingOne) {
    ModelState m;
    DesignDomainSet(m, 100, 0);
    DesignDomainSet(m, 700, 300);
    m.elementSize = 200;
    m.clickStage = 0;
    AddDesignElements(m, GetParam().x + 10, 10);  // snaps down to x
    AddDesignElements(m, GetParam().x + 10, 10);
    EXPECT_EQ(CountState(m, cell::kDesign), 1);
    EXPECT_EQ(m.cellState(1, GetParam().column), cell::kDesign);

    const NodePick pick = PickNode(m, GetParam().x - 10, 0);  // snaps to the nearest x
    EXPECT_FALSE(pick.refusal.has_value());
    EXPECT_EQ(pick.node, GetParam().column);  // bottom row: node number = grid column
}

INSTANTIATE_TEST_SUITE_P(Clicks, HalfStepIndexTest,
                         ::testing::Values(HalfStepCase{200, 2},    // q 0.5: 1.5 -> 2
                                           HalfStepCase{400, 2},    // q 1.5: 2.5 -> 2
                                           HalfStepCase{600, 4}));  // q 2.5: 3.5 -> 4

struct SnapCase {
    Single x, y;
    int node;  // 0: refused
};

class PickNodeTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(PickNodeTest, SnapsToTheNearestNodeAndAcceptsTheBoundary) {
    ModelState m = SixByThree();
    const NodePick pick = PickNode(m, GetParam().x, GetParam().y);
    EXPECT_EQ(pick.refusal.has_value(), GetParam().node == 0);
    EXPECT_EQ(pick.node, GetParam().node);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PickNodeTest,
                         ::testing::Values(SnapCase{0, 0, 1}, SnapCase{149.9F, 0, 2},
                                           SnapCase{150, 0, 3}, SnapCase{600, 300, 28},
                                           SnapCase{-49.9F, 0, 1}, SnapCase{-50, 0, 1},
                                           SnapCase{650, 0, 0}, SnapCase{649.9F, 0, 7},
                                           SnapCase{0, 350, 0}, SnapCase{0, -50, 1},
                                           SnapCase{-50.1F, 0, 0}, SnapCase{0, 100, 8}));

TEST(FreedomSet, EachClickReplacesTheWholeSupport) {
    ModelState m = SixByThree();
    m.mouseMode = mode::kFixX;
    EXPECT_TRUE(FreedomSet(m, 0, 0).redraw);
    EXPECT_EQ(m.nodeFix(1, 1), 1);
    EXPECT_EQ(m.nodeFix(1, 2), 0);
    m.mouseMode = mode::kFixY;
    FreedomSet(m, 0, 0);
    EXPECT_EQ(m.nodeFix(1, 1), 0);
    EXPECT_EQ(m.nodeFix(1, 2), 1);
    m.mouseMode = mode::kFixXY;
    FreedomSet(m, 0, 0);
    EXPECT_EQ(m.nodeFix(1, 1), 1);
    EXPECT_EQ(m.nodeFix(1, 2), 1);
    m.mouseMode = 15;
    EXPECT_TRUE(FreedomSet(m, 0, 0).redraw);
    EXPECT_EQ(m.nodeFix(1, 1), 1);
    m.mouseMode = mode::kFree;
    FreedomSet(m, 0, 0);
    EXPECT_EQ(m.nodeFix(1, 1), 0);
    EXPECT_EQ(m.nodeFix(1, 2), 0);
}

TEST(LoadSet, ReplacesTheForceAndBeeps) {
    ModelState m = SixByThree();
    m.loadX = 10;
    m.loadY = -500;
    const auto result = LoadSet(m, 600, 300);
    EXPECT_TRUE(result.beep);
    EXPECT_TRUE(result.redraw);
    EXPECT_EQ(m.nodeLoad(28, 1), 10);
    EXPECT_EQ(m.nodeLoad(28, 2), -500);
    m.loadX = 0;
    m.loadY = 0;
    LoadSet(m, 600, 300);
    EXPECT_EQ(m.nodeLoad(28, 2), 0);
    m.clickStage = 1;
    const auto refused = LoadSet(m, 800, 300);
    ASSERT_TRUE(refused.message.has_value());
    EXPECT_EQ(refused.message->text, "選ばれた節点は設計領域にありません。");
    EXPECT_EQ(m.clickStage, 0);
    EXPECT_FALSE(refused.beep);
}

TEST(ModelSnapshot, RestoreAbandonsAPickInProgress) {
    ModelState model = SixByThree();
    const auto snapshot = ModelSnapshot::Capture(model);
    model.mouseMode = mode::kAddDesign;
    AddDesignElements(model, 150, 150);
    ASSERT_EQ(model.clickStage, 1);
    snapshot->RestoreInto(model);
    EXPECT_EQ(model.clickStage, 0);
}

}  // namespace
}  // namespace vost
