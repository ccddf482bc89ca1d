/*
 * Checks the window layout, the scale given to the canvas, the mapping between pixels and model
 * millimetres, and the moving of the origin. The layout sizes go into RefreshView, which sets the
 * visible height from the canvas proportions and sends the scale to the surface. originX and
 * originY are the distances from the left and top edges to the origin, and the ratios let the
 * origin keep its relative place when the window changes size. A recording surface stands in for
 * the canvas, so the scale can be read back.
 */
#include "view/ViewGeometry.h"

#include <gtest/gtest.h>

#include "RecordingSurface.h"
#include "ViewFixture.h"
#include "view/ModelDrawing.h"

namespace vost {
namespace {

using testing::Op;
using testing::RecordingSurface;

struct LayoutCase {
    int clientWidth, clientHeight;
    int canvasWidth, canvasHeight, colorBarWidth, labelTop;
};

class ComputeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// For a client area of 8085 x 5880 the canvas height is 5880 - 300 = 5580, the colour bar 5580 /
// 21 * 5.5 = 1461.4, rounded to 1461, and the canvas width 8085 - 1461 = 6624. The width is taken
// from the rounded bar, so the two add up to the client width. In the smallest case labelTop still
// follows the client height, 200 - 230 = -30, although the canvas height stops at 0.
TEST_P(ComputeLayoutTest, RoundsEachLengthInTurn) {
    const LayoutCase& c = GetParam();
    const WindowLayout layout = ComputeLayout(c.clientWidth, c.clientHeight);
    EXPECT_EQ(layout.canvasWidth, c.canvasWidth);
    EXPECT_EQ(layout.canvasHeight, c.canvasHeight);
    EXPECT_EQ(layout.colorBarWidth, c.colorBarWidth);
    EXPECT_EQ(layout.labelTop, c.labelTop);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ComputeLayoutTest,
    ::testing::Values(
        // the window as it first opens
        LayoutCase{8085, 5880, 6624, 5580, 1461, 5650},
        // b = 4200 / 21 * 5.5 = 1100 exactly
        LayoutCase{6000, 4500, 4900, 4200, 1100, 4270},
        // b = 63 / 21 * 5.5 = 16.5 and 21 / 21 * 5.5 = 5.5: halves go to the even unit
        LayoutCase{1000, 363, 984, 63, 16, 133}, LayoutCase{1000, 321, 994, 21, 6, 91},
        // too small for a canvas: sizes 0, never negative
        LayoutCase{100, 200, 100, 0, 0, -30}));

// The label boxes lie inside the client area at every width: the read-out ends inside the
// first window (the layout's 5300 + 4000 would end 1215 units past it) and takes the
// layout's place once the window is wide enough; the status label never reaches into it.
TEST(ComputeLayout, LabelBoxesStayInsideTheWindow) {
    // 9300 is the width at which 5300 + 4000 just fits, and 3000 is narrower than the full
    // read-out, which must then shrink. The width is streamed so that a failure names its case.
    for (const int width : {kFirstClientWidth, 8500, 9300, 12000, 3000}) {
        const WindowLayout layout = ComputeLayout(width, kFirstClientHeight);
        EXPECT_LE(layout.readoutLeft + layout.readoutWidth, width) << width;
        EXPECT_LE(layout.statusWidth, layout.readoutLeft) << width;
        EXPECT_EQ(layout.labelHeight, 300) << width;  // the strip below the canvas
        EXPECT_EQ(layout.canvasHeight + layout.labelHeight, kFirstClientHeight) << width;
    }
    const WindowLayout first = ComputeLayout(kFirstClientWidth, kFirstClientHeight);
    // The box is pushed left until it ends at the window edge: 8085 - 4000 = 4085.
    EXPECT_EQ(first.readoutLeft, 4085);
    EXPECT_EQ(first.readoutWidth, 4000);
    const WindowLayout wide = ComputeLayout(12000, kFirstClientHeight);
    EXPECT_EQ(wide.readoutLeft, 5300);
    EXPECT_EQ(wide.statusWidth, 5300);
}

TEST(RefreshView, FirstLayoutShowsTheOriginInTheMiddle) {
    ModelState m;
    RecordingSurface canvas;
    testing::FirstLayoutView(m, canvas);
    EXPECT_FLOAT_EQ(m.areaHeight, 2000.0F * 5580 / 6624);
    // Only the scale may be sent; refreshing the view draws nothing by itself.
    ASSERT_EQ(canvas.calls.size(), 1U);
    const auto& scale = canvas.calls[0];
    EXPECT_EQ(scale.op, Op::Scale);
    EXPECT_FLOAT_EQ(scale.x1, -1000);
    EXPECT_FLOAT_EQ(scale.x2, 1000);
    // The top is the larger y, because model y grows upwards: half of 2000 * 5580 / 6624 = 1684.78
    // lies above the origin.
    EXPECT_NEAR(scale.y1, 842.39, 0.01);
    EXPECT_NEAR(scale.y2, -842.39, 0.01);
}

TEST(RefreshView, CanvasWithoutAreaKeepsTheHeight) {
    ModelState m;
    RecordingSurface canvas;
    testing::FirstLayoutView(m, canvas);
    const Single height = m.areaHeight;
    // The height is the area width times canvas height over canvas width, so a width of 0 would
    // divide by zero and a height of 0 would leave no visible area. Both must keep the old value
    // exactly.
    RefreshView(m, canvas, 0, 5580);
    EXPECT_EQ(m.areaHeight, height);
    RefreshView(m, canvas, 6624, 0);
    EXPECT_EQ(m.areaHeight, height);
}

TEST(Mapping, CornersAndRoundTrip) {
    ModelState m;
    RecordingSurface canvas;
    testing::FirstLayoutView(m, canvas);
    const ModelPoint topLeft = CanvasToModel(m, 0, 0, 442, 372);
    EXPECT_FLOAT_EQ(topLeft.x, -1000);
    EXPECT_FLOAT_EQ(topLeft.y, m.originY);
    const ModelPoint bottomRight = CanvasToModel(m, 442, 372, 442, 372);
    EXPECT_FLOAT_EQ(bottomRight.x, 1000);
    EXPECT_FLOAT_EQ(bottomRight.y, m.originY - m.areaHeight);
    const CanvasPoint origin = ModelToCanvas(m, 0, 0, 442, 372);
    EXPECT_NEAR(origin.u, 221, 1e-3);
    EXPECT_NEAR(origin.v, 186, 1e-3);
    // A fractional position away from the edges and the middle. One pixel is 2000 / 442 = 4.52 mm,
    // so u = 100.5 is about x = -545.2; the way back must not round to whole pixels.
    const ModelPoint back = CanvasToModel(m, 100.5, 17.25, 442, 372);
    const CanvasPoint again = ModelToCanvas(m, back.x, back.y, 442, 372);
    EXPECT_NEAR(again.u, 100.5, 1e-3);
    EXPECT_NEAR(again.v, 17.25, 1e-3);
}

TEST(MoveOrigin, ClickOnTheOriginChangesNothing) {
    ModelState m;
    RecordingSurface canvas;
    testing::FirstLayoutView(m, canvas);
    const ModelState before = m;
    const ClickResult result = MoveOrigin(m, 0, 0);
    // The view counts as changed even when the origin stays where it was.
    EXPECT_TRUE(result.viewChanged);
    EXPECT_TRUE(result.redraw);
    EXPECT_EQ(m.originX, before.originX);
    EXPECT_EQ(m.originY, before.originY);
    EXPECT_FLOAT_EQ(m.originRatioX, 0.5F);
    EXPECT_NEAR(m.originRatioY, 0.5, 1e-3);  // originY over the rounded height 1685
}

TEST(MoveOrigin, LowerLeftCornerStaysThereAfterAResize) {
    ModelState m;
    RecordingSurface canvas;
    testing::FirstLayoutView(m, canvas);
    // These are the model coordinates of the lower-left corner, here 1000 - 2000 = -1000 and
    // 842.39 - 1684.78 = -842.39.
    const Single left = m.originX - m.areaWidth;
    const Single bottom = m.originY - m.areaHeight;
    MoveOrigin(m, left, bottom);
    // MoveOrigin changes only the model, as it is given no surface; the new scale has to be sent
    // separately.
    ApplyViewScale(m, canvas);
    // The clicked point becomes the new zero, so the distance from the left edge grows from 1000
    // to 1000 - (-1000) = 2000, the full width.
    EXPECT_FLOAT_EQ(m.originX, 2000);
    EXPECT_FLOAT_EQ(m.originY, m.areaHeight);
    EXPECT_FLOAT_EQ(m.originRatioX, 1.0F);
    EXPECT_NEAR(m.originRatioY, 1.0, 1e-3);

    // A taller window: the origin is still at the lower-left corner of the canvas.
    canvas.Forget();
    RefreshView(m, canvas, 6624, 8000);
    const testing::Call scale = canvas.Of(Op::Scale).back();  // a copy: Of() returns a temporary
    EXPECT_NEAR(scale.x1, 0, 1e-3);                           // left edge
    EXPECT_NEAR(scale.y2, 0, 0.5);  // bottom edge, within the rounding of H
    EXPECT_FLOAT_EQ(m.areaHeight, 2000.0F * 8000 / 6624);
}

struct ReadoutCase {
    Single x, y;
    const char* text;
};

class PointerReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

// Values go to the nearest whole number and are not cut off, so -7.6 gives -8. A small negative
// such as -0.4 must read 0, without a minus sign.
TEST_P(PointerReadoutTest, WholeMillimetres) {
    EXPECT_EQ(PointerReadout(GetParam().x, GetParam().y), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Positions, PointerReadoutTest,
                         ::testing::Values(ReadoutCase{12.4F, -7.6F, "x = 12mm  y = -8mm"},
                                           ReadoutCase{0, 0, "x = 0mm  y = 0mm"},
                                           ReadoutCase{-0.4F, 0.4F, "x = 0mm  y = 0mm"},
                                           ReadoutCase{-999.9F, 842.3F, "x = -1000mm  y = 842mm"}));

}  // namespace
}  // namespace vost
