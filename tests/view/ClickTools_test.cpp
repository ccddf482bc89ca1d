/*
 * Checks the lookup from a mouse mode to the click action it runs and the name of the change that
 * action makes. Each row gives a mode to ClickToolOf and compares the returned entry with the
 * expected function and text. A mode without a tool must give a null pointer.
 */
#include "view/ClickTools.h"

#include <gtest/gtest.h>

#include <string>

#include "view/CellClicks.h"
#include "view/DomainClicks.h"
#include "view/NodeClicks.h"
#include "view/ViewGeometry.h"

namespace vost {
namespace {

struct ToolCase {
    Integer mouseMode;
    ClickAction action;  // nullptr: a click does nothing
    // Not compared when action is null, so those rows leave it empty.
    const char* changeName;
};

class ClickToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ClickToolTest, ModeSelectsItsOneAction) {
    const ClickTool* tool = ClickToolOf(GetParam().mouseMode);
    if (GetParam().action == nullptr) {
        EXPECT_EQ(tool, nullptr);
        return;
    }
    // Must be an ASSERT: it leaves the test before the next lines dereference a null tool.
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->action, GetParam().action);
    // The std::string makes this a comparison of text; two const char* would be compared by
    // address.
    EXPECT_EQ(std::string(tool->changeName), GetParam().changeName);
}

// Every mode above 10 is a freedom tool; 10, 0 and the negative modes without a cell tool
// have none.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClickToolTest,
    ::testing::Values(
        ToolCase{mode::kNothing, nullptr, ""},
        ToolCase{mode::kDesignDomain, DesignDomainSet, "Setup Design Domain"},
        ToolCase{mode::kAddDesign, AddDesignElements, "Add Design Structural Elements"},
        ToolCase{mode::kAddNonDesign, AddNonDesignElements, "Add Non-Design Structural Elements"},
        ToolCase{mode::kDeleteDomain, DeleteDesignDomain, "Delete Design Domain"},
        ToolCase{mode::kRemoveElements, RemoveElements, "Delete Structural Elements"},
        ToolCase{-3, nullptr, ""}, ToolCase{mode::kLoad, LoadSet, "Applied Load"},
        ToolCase{mode::kMoveOrigin, MoveOrigin, "Move Origin"}, ToolCase{10, nullptr, ""},
        ToolCase{mode::kFixX, FreedomSet, "Freedom Conditions"},
        ToolCase{mode::kFree, FreedomSet, "Freedom Conditions"},
        ToolCase{15, FreedomSet, "Freedom Conditions"},
        ToolCase{32767, FreedomSet, "Freedom Conditions"}));

}  // namespace
}  // namespace vost
