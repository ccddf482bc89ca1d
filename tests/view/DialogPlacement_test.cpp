/*
 * Checks where a dialog goes so that it hides as little as possible of the main window.
 * PlaceBesideWindow knows only the window and the screen: it tries below, right and left, and
 * falls back to the bottom of the screen. PlaceClearOf also knows the map and the status line, so
 * it can go above the window, over the colour bar or into a corner. The rectangles are given as
 * left, top, width and height.
 */
#include "view/DialogPlacement.h"

#include <gtest/gtest.h>

namespace vost {
namespace {

struct PlacementCase {
    const char* name;
    ScreenRect main;
    ScreenPoint expected;
};

class PlaceBesideWindowTest : public ::testing::TestWithParam<PlacementCase> {};

// With a dialog of 420 x 80 on this screen, the largest left edge is 1280 - 420 = 860 and the
// largest top edge 1024 - 80 = 944.
constexpr ScreenRect kScreen{0, 0, 1280, 1024};
constexpr int kWidth = 420;
constexpr int kHeight = 80;

TEST_P(PlaceBesideWindowTest, LeavesTheMainWindowFreeWhereTheScreenAllows) {
    EXPECT_EQ(PlaceBesideWindow(GetParam().main, kWidth, kHeight, kScreen), GetParam().expected);
}

// A window that ends at 944 leaves exactly 80 below, which still fits. With a left edge of 1000
// the dialog would end at 1420, so it moves back to 860. A window ending at 1000 has no room
// below; the dialog then goes right at 600, or left at 700 - 420 = 280 if the right is full.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBesideWindowTest,
    ::testing::Values(
        PlacementCase{"BelowWithTheSameLeftEdge", {100, 50, 500, 450}, {100, 500}},
        PlacementCase{"BelowExactlyToTheScreenEdge", {100, 0, 500, 944}, {100, 944}},
        PlacementCase{"BelowShiftedBackOntoTheScreen", {1000, 50, 270, 400}, {860, 450}},
        PlacementCase{"RightWhenTooTall", {0, 0, 600, 1000}, {600, 0}},
        PlacementCase{"LeftWhenNeitherBelowNorRight", {700, 100, 580, 900}, {280, 100}},
        PlacementCase{"ScreenBottomWhenMaximised", {0, 0, 1280, 1024}, {0, 944}}),
    [](const auto& row) { return std::string(row.param.name); });

struct ClearOfCase {
    const char* name;
    ScreenRect main, canvas, status;
    // Varies by case, because the strip beside the map has room for a narrow dialog only; the
    // height is always kHeight.
    int width;
    ScreenPoint expected;
};

class PlaceClearOfTest : public ::testing::TestWithParam<ClearOfCase> {};

TEST_P(PlaceClearOfTest, CoversNeitherTheMapNorTheStatusLineWhereThereIsRoom) {
    const ClearOfCase& c = GetParam();
    const ScreenPoint at = PlaceClearOf(c.main, c.canvas, c.status, c.width, kHeight, kScreen);
    EXPECT_EQ(at, c.expected);
    const ScreenRect dialog{at.x, at.y, c.width, kHeight};
    // Two rectangles are apart if they are separate in at least one direction; touching edges
    // count as apart. Only the status line is tested this way, since the last case has to cover a
    // piece of the map.
    EXPECT_TRUE(dialog.bottom() <= c.status.top || dialog.top >= c.status.bottom() ||
                dialog.right() <= c.status.left || dialog.left >= c.status.right())
        << "the status line is covered";
}

// A maximised window: its map from y 60 to 960 and 1000 wide, the colour bar to its right,
// the status line below it.
constexpr ScreenRect kFull{0, 0, 1280, 1024};
// Leaves a strip 280 wide to the right of the map: enough for a dialog of 200, too narrow for one
// of 420.
constexpr ScreenRect kFullCanvas{0, 60, 1000, 900};
constexpr ScreenRect kFullStatus{0, 960, 1280, 40};

// Above the window the top is 200 - 80 = 120. In the last case the upper right corner covers 140 x
// 20 of the map and the upper left one would cover 420 x 20, while both lower corners would reach
// into the status line.
INSTANTIATE_TEST_SUITE_P(Screens, PlaceClearOfTest,
                         ::testing::Values(ClearOfCase{"BelowTheWindowAsBefore",
                                                       {100, 50, 500, 450},
                                                       {108, 100, 400, 350},
                                                       {108, 450, 490, 40},
                                                       kWidth,
                                                       {100, 500}},
                                           ClearOfCase{"AboveTheWindowWhenNothingIsFreeBesideIt",
                                                       {0, 200, 1280, 824},
                                                       {0, 260, 1000, 700},
                                                       {0, 960, 1280, 40},
                                                       kWidth,
                                                       {0, 120}},
                                           ClearOfCase{"OverTheColourBarOfAMaximisedWindow",
                                                       kFull,
                                                       kFullCanvas,
                                                       kFullStatus,
                                                       200,
                                                       {1000, 60}},
                                           ClearOfCase{"TheCornerThatCoversTheLeastOfTheMap",
                                                       kFull,
                                                       kFullCanvas,
                                                       kFullStatus,
                                                       kWidth,
                                                       {860, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vost
