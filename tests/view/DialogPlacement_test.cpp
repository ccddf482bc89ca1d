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

constexpr ScreenRect kScreen{0, 0, 1280, 1024};
constexpr int kWidth = 420;
constexpr int kHeight = 80;

TEST_P(PlaceBesideWindowTest, LeavesTheMainWindowFreeWhereTheScreenAllows) {
    EXPECT_EQ(PlaceBesideWindow(GetParam().main, kWidth, kHeight, kScreen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBesideWindowTest,
    ::testing::Values(
        PlacementCase{"BelowWithTheSameLeftEdge", {100, 50, 500, 450}, {100, 500}},
        PlacementCase{"BelowExactlyToTheScreenEdge", {100, 0, 500, 944}, {100, 944}},
        PlacementCase{"BelowShiftedBackOntoTheScreen", {1000, 50, 270, 400}, {860, 450}},
        PlacementCase{"RightWhenTooTall", {0, 0, 600, 1000}, {600, 0}},
        PlacementCase{"LeftWhenNeitherBelowNorRight", {700, 100, 580, 900}, {280, 100}},
        PlacementCase{"ScreenBottomWhenMaximised", {0, 0, 1280, 1024}, {0, 944}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vost
