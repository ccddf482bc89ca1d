/*
 * Drives DesignDomainSet through its two clicks and checks the mesh it builds or refuses. The
 * first click snaps a corner to the grid, writes the minimum edges and sets clickStage to 1; the
 * second orders the corners, numbers nodes and elements, and ends the mode with clickStage at 2. A
 * new setup therefore needs the mode set and clickStage back at 0. A refused second click changes
 * nothing in the mesh and waits for another second corner.
 */
#include "view/DomainClicks.h"

#include <gtest/gtest.h>

#include "model/ModelSnapshot.h"

namespace vost {
namespace {

ModelState SetUpDomain(Single x1, Single y1, Single x2, Single y2) {
    ModelState m;
    m.mouseMode = mode::kDesignDomain;
    DesignDomainSet(m, x1, y1);
    const auto result = DesignDomainSet(m, x2, y2);
    EXPECT_FALSE(result.message.has_value());
    return m;
}

TEST(DesignDomainSet, WorkedExampleSnapsOrdersAndNumbers) {
    // The grid is 100 wide: 390 snaps to 400, 251 to 300, -212 to -200 and 48 to 0. That gives 6 x
    // 3 cells and 7 x 4 = 28 nodes.
    const ModelState m = SetUpDomain(390, 251, -212, 48);
    EXPECT_EQ(m.domainXMin, -200);
    EXPECT_EQ(m.domainXMax, 400);
    EXPECT_EQ(m.domainYMin, 0);
    EXPECT_EQ(m.domainYMax, 300);
    EXPECT_EQ(m.colCount, 6);
    EXPECT_EQ(m.rowCount, 3);
    EXPECT_EQ(m.elementCount, 18);
    EXPECT_EQ(m.nodeCount, 28);
    EXPECT_EQ(m.nodeXY(1, 1), -200);
    EXPECT_EQ(m.nodeXY(7, 1), 400);
    EXPECT_EQ(m.nodeXY(8, 2), 100);
    EXPECT_EQ(m.nodeXY(28, 1), 400);
    EXPECT_EQ(m.nodeXY(28, 2), 300);
    // Nodes are numbered along the rows, 7 to a row, so the node above node n is n + 7. An element
    // lists its corners counter-clockwise from the lower left, and element 7 is the first of the
    // second row.
    const int element1[] = {1, 2, 9, 8};
    const int element7[] = {8, 9, 16, 15};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(m.elementNode(1, k), element1[k - 1]);
        EXPECT_EQ(m.elementNode(7, k), element7[k - 1]);
    }
    EXPECT_EQ(m.domainDefined, kTrue);
    EXPECT_EQ(m.mouseMode, mode::kNothing);
    EXPECT_EQ(m.clickStage, 2);
    // The stress grid has a border of one cell around the domain: its indices start at 0 and the
    // columns end at 6 + 1 = 7.
    EXPECT_EQ(m.cellStress.lo1(), 0);
    EXPECT_EQ(m.cellStress.hi2(), 7);
}

TEST(DesignDomainSet, FirstClickMarksTheSnappedCorner) {
    ModelState m;
    const auto result = DesignDomainSet(m, 50, -50);
    EXPECT_EQ(m.clickStage, 1);
    EXPECT_EQ(m.domainXMin, 100);  // a half goes up, also for negative coordinates
    EXPECT_EQ(m.domainYMin, 0);
    EXPECT_EQ(result.marker.kind, Marker::Kind::DomainCorner);
    EXPECT_EQ(result.marker.radius, 10);
}

TEST(DesignDomainSet, CoordinatesAreSingleRunningSums) {
    ModelState m;
    m.elementSize = 0.1F;
    DesignDomainSet(m, 0, 0);
    DesignDomainSet(m, 1.0F, 0.1F);
    // Repeated addition in Single collects rounding errors that i * 0.1 would not have, so the
    // expected values are summed in the same way.
    Single x = 0;
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(m.nodeXY(i, 1), static_cast<double>(x));
        x = x + 0.1F;
    }
}

TEST(DesignDomainSet, NewDomainReplacesSupportsAndLoadsButKeepsMaterial) {
    ModelState m = SetUpDomain(0, 0, 200, 100);
    m.nodeFix(1, 1) = 1;
    // Node 6 is the last of the 3 x 2 nodes. The new domain has 4 x 2, so the same index can be
    // read afterwards.
    m.nodeLoad(6, 2) = -500;
    m.cellState(1, 1) = cell::kDesign;
    m.loadY = -500;
    m.youngModulus = 70000;
    m.mouseMode = mode::kDesignDomain;
    m.clickStage = 0;
    DesignDomainSet(m, 0, 0);
    DesignDomainSet(m, 300, 100);
    EXPECT_EQ(m.nodeFix(1, 1), 0);
    EXPECT_EQ(m.nodeLoad(6, 2), 0);
    EXPECT_EQ(m.cellState(1, 1), cell::kEmpty);
    EXPECT_EQ(m.loadY, -500);
    EXPECT_EQ(m.youngModulus, 70000);
}

struct RefusedCase {
    const char* name;
    Single elementSize, x1, y1, x2, y2;
};

class RefusedSetupTest : public ::testing::TestWithParam<RefusedCase> {};

// The mesh stays as it was and the first corner stays chosen (its edges written at once, as
// the first click always does), so that the next click is a new second corner.
TEST_P(RefusedSetupTest, KeepsTheOldMeshAndTheFirstCorner) {
    ModelState m = SetUpDomain(0, 0, 200, 100);
    m.cellState(1, 2) = cell::kNonDesign;
    // Copied before the new first click, which already overwrites the minimum edges.
    const ModelState before = m;
    m.elementSize = GetParam().elementSize;
    m.mouseMode = mode::kDesignDomain;
    m.clickStage = 0;
    DesignDomainSet(m, GetParam().x1, GetParam().y1);
    const auto result = DesignDomainSet(m, GetParam().x2, GetParam().y2);
    ASSERT_TRUE(result.message.has_value());
    EXPECT_EQ(result.message->title, "警告");
    // The corners of all cases lie on grid lines of their own element size, so snapping leaves
    // them unchanged.
    EXPECT_EQ(m.domainXMin, GetParam().x1);
    EXPECT_EQ(m.domainYMin, GetParam().y1);
    EXPECT_EQ(m.domainXMax, before.domainXMax);
    EXPECT_EQ(m.nodeCount, before.nodeCount);
    EXPECT_EQ(m.cellState, before.cellState);
    EXPECT_EQ(m.nodeXY, before.nodeXY);
    EXPECT_EQ(m.clickStage, 1);
    EXPECT_EQ(m.mouseMode, mode::kDesignDomain);

    // The next click is the second corner of a domain from the kept first corner.
    const Single size = GetParam().elementSize;
    // clickStage is deliberately not reset: at 1 this click counts as the second corner, two cells
    // to the right and one up.
    const auto next = DesignDomainSet(m, GetParam().x1 + 2 * size, GetParam().y1 + size);
    EXPECT_FALSE(next.message.has_value());
    EXPECT_EQ(m.clickStage, 2);
    EXPECT_EQ(m.domainXMin, GetParam().x1);
    EXPECT_EQ(m.domainYMin, GetParam().y1);
    EXPECT_EQ(m.colCount, 2);
    EXPECT_EQ(m.rowCount, 1);
}

// 1025 x 1024 is 1024 cells over the limit of 1048576. In the last case both corners are within
// 32767 grid lines of the origin, but 64000 x 17 = 1088000 cells are too many.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedSetupTest,
                         ::testing::Values(RefusedCase{"NoColumns", 100, 300, 0, 300, 500},
                                           RefusedCase{"NoRows", 100, 0, 400, 900, 400},
                                           RefusedCase{"TooManyCells", 1, 0, 0, 1025, 1024},
                                           RefusedCase{"CornerTooFarOut", 1, 0, 0, 40000, 10},
                                           RefusedCase{"FarCornersTooManyCells", 1, -32000, 0,
                                                       32000, 17}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DesignDomainSet, LargestSquareMeshFits) {
    // Exactly the limit, which is still allowed; the nodes are 1025 x 1025 = 1050625.
    const ModelState m = SetUpDomain(0, 0, 102400, 102400);  // 1024 x 1024 cells
    EXPECT_EQ(m.nodeCount, 1050625);
    EXPECT_EQ(m.elementCount, 1048576);
    EXPECT_EQ(m.elementNode(1048576, 3), 1050625);
    EXPECT_EQ(m.nodeXY(1050625, 1), 102400);
}

TEST(ModelSnapshot, FirstDomainCornerAloneIsNoChange) {
    ModelState model = SetUpDomain(0, 0, 600, 300);
    const auto first = ModelSnapshot::Capture(model);
    model.mouseMode = mode::kDesignDomain;
    model.clickStage = 0;
    DesignDomainSet(model, 1000, 1000);
    // Makes sure the click really moved the edge, so the snapshots are equal although the model
    // differs.
    ASSERT_EQ(model.domainXMin, 1000);
    EXPECT_TRUE(ModelSnapshot::Capture(model, first.get())->SameAs(*first));
    DesignDomainSet(model, 1200, 1200);
    EXPECT_FALSE(ModelSnapshot::Capture(model, first.get())->SameAs(*first));
}

}  // namespace
}  // namespace vost
