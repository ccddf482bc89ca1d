/*
 * Checks that FitDomain gives a view with the whole domain in the middle of the canvas, and gives
 * none when there is nothing to fit. The parameterized test turns the returned width and origin
 * ratios back into the edges of the view and compares them with the domain. The other test breaks
 * one precondition after another on the same model.
 */
#include "view/FitView.h"

#include <gtest/gtest.h>

namespace vost {
namespace {

struct FitCase {
    const char* name;
    Single xMin, xMax, yMin, yMax;
    double canvasWidth, canvasHeight;
};

class FitDomainTest : public ::testing::TestWithParam<FitCase> {};

// The domain inside the canvas, centred, and the tighter side with its margin of 5 %.
TEST_P(FitDomainTest, ShowsTheWholeDomainCentred) {
    const FitCase& c = GetParam();
    ModelState m;
    m.domainDefined = kTrue;
    m.domainXMin = c.xMin;
    m.domainXMax = c.xMax;
    m.domainYMin = c.yMin;
    m.domainYMax = c.yMax;
    const auto view = FitDomain(m, c.canvasWidth, c.canvasHeight);
    ASSERT_TRUE(view.has_value());
    const double width = view->areaWidth;
    const double height = width * c.canvasHeight / c.canvasWidth;
    // The origin is the model coordinate of the view's right and top edges, so the left edge lies
    // one width below it. For AwayFromTheOrigin the view is 1100 wide, originX is -3950 and left
    // is -5050.
    const double originX = view->originRatioX * width;
    const double originY = view->originRatioY * height;
    const double left = originX - width, bottom = originY - height;
    EXPECT_LT(left, c.xMin);
    EXPECT_GT(originX, c.xMax);
    EXPECT_LT(bottom, c.yMin);
    EXPECT_GT(originY, c.yMax);
    const double tolerance = 1e-4 * width;
    EXPECT_NEAR((left + originX) / 2, (c.xMin + c.xMax) / 2.0, tolerance);
    EXPECT_NEAR((bottom + originY) / 2, (c.yMin + c.yMax) / 2.0, tolerance);
    const double xShare = (c.xMax - c.xMin) / width;
    const double yShare = (c.yMax - c.yMin) / height;
    // With 5 % on both sides the view is 1.1 times the domain on the tighter side: 990 high for
    // the 900 of TallDomain.
    EXPECT_NEAR(std::max(xShare, yShare), 1 / 1.1, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Domains, FitDomainTest,
    ::testing::Values(FitCase{"WideDomain", 0, 800, 0, 100, 6624, 5580},
                      FitCase{"TallDomain", 0, 100, 0, 900, 6624, 5580},
                      FitCase{"AwayFromTheOrigin", -5000, -4000, 300, 350, 800, 600},
                      FitCase{"AMillionCellsOfOneMillimetre", 0, 1024, 0, 1024, 6624, 5580}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FitDomainTest, NothingToFitWithoutADomainOrACanvas) {
    ModelState m;
    EXPECT_FALSE(FitDomain(m, 800, 600).has_value());  // no domain yet
    m.domainDefined = kTrue;
    m.domainXMax = 100;
    m.domainYMax = 100;
    EXPECT_FALSE(FitDomain(m, 0, 600).has_value());
    EXPECT_FALSE(FitDomain(m, 800, 0).has_value());
    m.domainYMax = 0;  // no height
    EXPECT_FALSE(FitDomain(m, 800, 600).has_value());
    // The height is valid again, so the refusal below comes from the width.
    m.domainYMax = 100;
    m.domainXMax = std::numeric_limits<Single>::max();
    m.domainXMin = -std::numeric_limits<Single>::max();
    EXPECT_FALSE(FitDomain(m, 800, 600).has_value());  // wider than a Single holds
}

}  // namespace
}  // namespace vost
