/*
 * Clears an edited model and checks what goes back to 0 and what survives, down to an array size.
 */
#include "model/DomainSetup.h"

#include <gtest/gtest.h>

namespace vost {
namespace {

TEST(ClearModelData, EmptiesTheModelButKeepsSizesAndPotentials) {
    ModelState m;
    ASSERT_FALSE(SetDomainCorners(m, {0, 0}, {2, 1}).has_value());
    m.cellState(1, 1) = cell::kDesign;
    m.cellPotential(1, 1) = 7;
    m.nodeFix(1, 1) = 1;
    m.ClearModelData();
    EXPECT_EQ(m.rowCount, 0);
    EXPECT_EQ(m.nodeCount, 0);
    EXPECT_EQ(m.domainXMax, 0);
    EXPECT_EQ(m.domainDefined, kTrue);
    EXPECT_EQ(m.cellState(1, 1), 0);
    EXPECT_EQ(m.nodeFix(1, 1), 0);
    EXPECT_EQ(m.cellPotential(1, 1), 7);
    // For 2 by 1 cells there are 3 * 2 = 6 nodes, still the array's upper bound.
    EXPECT_EQ(m.nodeXY.hi1(), 6);
}

}  // namespace
}  // namespace vost
