/*
 * Checks what DrawCanvas, DrawMarker and picCanvasClear draw, by reading back the calls that a
 * RecordingSurface has collected instead of looking at pixels. The fixture holds a small model and
 * the surface it is laid out on; a test changes the model, draws, and then picks calls by
 * operation and colour. Colour is what tells the layers apart, so tests identify the grid, axes,
 * arrows and supports by their palette entries. Recorded calls pile up until Forget, which
 * therefore comes before a drawing whose calls are counted.
 */
#include "view/ModelDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "RecordingSurface.h"
#include "ViewFixture.h"

namespace vost {
namespace {

using testing::Call;
using testing::Node;
using testing::Op;
using testing::RecordingSurface;

const Rgb kWhite = PaletteColor(15);
const Rgb kGreen = PaletteColor(10);
const Rgb kCyan = PaletteColor(11);
const Rgb kOutline = PaletteColor(3);
const Rgb kMagenta = PaletteColor(13);
const Rgb kDarkBlue = PaletteColor(1);
const Rgb kDarkRed = PaletteColor(4);

// Domain x 0..300, y 0..200 with 100 mm cells: 3 columns, 2 rows, 12 nodes.
class ModelDrawingTest : public ::testing::Test {
  protected:
    RecordingSurface canvas;
    // Built from canvas, so canvas has to stay declared above it: members are initialized in the
    // order of their declaration.
    ModelState m = testing::ViewModel(canvas, 0, 0, 300, 200);

    // Starts from an empty record and returns the live list of the canvas, not a copy, so the next
    // Draw changes what an earlier result refers to. The check is an EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    const std::vector<Call>& Draw() {
        canvas.Forget();
        const auto failure = DrawCanvas(m, canvas);
        EXPECT_FALSE(failure.has_value()) << (failure ? failure->text : "");
        return canvas.calls;
    }
    // Gives a position in the list of calls, so comparing two positions compares the drawing
    // order. The tests take -1 to mean that no call matches.
    int FirstOf(Op op, Rgb color) const {
        return canvas.First([&](const Call& c) { return c.op == op && c.color == color; });
    }
    int LastOf(Op op, Rgb color) const {
        return canvas.Last([&](const Call& c) { return c.op == op && c.color == color; });
    }
};

// The states are placed so that cells of different kinds alternate along the rows: design (2, 3)
// comes after non-design (1, 2) and removed (2, 1). A single pass over the cells would mix the
// colours, so the comparisons below hold only with one pass for each state.
TEST_F(ModelDrawingTest, LayersComeInTheirOrder) {
    m.cellState(1, 1) = cell::kDesign;
    m.cellState(2, 3) = cell::kDesign;
    m.cellState(1, 2) = cell::kNonDesign;
    m.cellState(2, 1) = cell::kRemoved;
    m.nodeLoad(Node(m, 3, 3), 2) = -5;
    m.nodeFix(Node(m, 1, 1), 1) = 1;
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    const auto& calls = Draw();

    ASSERT_GE(calls.size(), 2U);
    EXPECT_EQ(calls[0].op, Op::BackColor);
    EXPECT_EQ(calls[0].color, kCanvasBackColor);
    EXPECT_EQ(calls[1].op, Op::Clear);

    const int domain = FirstOf(Op::FilledBox, kWhite);
    const int design = FirstOf(Op::FilledBox, kGreen);
    const int nonDesign = FirstOf(Op::FilledBox, kCyan);
    // Removed cells are filled with the background colour, and the background itself is set by
    // BackColor and Clear, so the first such FilledBox is a removed cell.
    const int removed = FirstOf(Op::FilledBox, kCanvasBackColor);
    const int arrows = FirstOf(Op::Line, kMagenta);
    const int supports = FirstOf(Op::Line, kDarkBlue);
    const int axes = FirstOf(Op::Line, kDarkRed);
    const int grid = FirstOf(Op::Line, kOutline);
    // Position 2 means that the domain is painted directly after the background calls at 0 and 1.
    EXPECT_EQ(domain, 2);
    EXPECT_LT(domain, design);
    EXPECT_LT(LastOf(Op::FilledBox, kGreen), nonDesign);
    EXPECT_LT(nonDesign, removed);
    EXPECT_LT(LastOf(Op::Box, kOutline), arrows);
    EXPECT_LT(LastOf(Op::Line, kMagenta), supports);
    EXPECT_LT(LastOf(Op::Line, kDarkBlue), axes);
    EXPECT_LT(LastOf(Op::Line, kDarkRed), grid);
    // The arrows are drawn with width 2, so the width must have been set back by the time the
    // drawing ends.
    EXPECT_EQ(canvas.LineWidth(), 1);
}

// One cell state and what it must look like; fill is not read when drawn is false, because the
// test returns before comparing it.
struct StateCase {
    Integer state;
    bool drawn;
    Rgb fill;
};

class CellStateTest : public ModelDrawingTest, public ::testing::WithParamInterface<StateCase> {};

// Cell (2, 2) is row 2, column 2, so with cells of 100 mm it spans 100..200 both ways. Its first
// and third nodes are opposite corners, which is enough to give the box.
TEST_P(CellStateTest, FillsAndOutlinesTheCellFromItsFirstToItsThirdNode) {
    m.cellState(2, 2) = GetParam().state;
    Draw();
    std::vector<Call> fills = canvas.Of(Op::FilledBox);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].color, kWhite);  // the domain
    EXPECT_FLOAT_EQ(fills[0].x2, 300);
    EXPECT_FLOAT_EQ(fills[0].y2, 200);
    // The domain's own box is taken out, so what remains comes from the cell under test.
    fills.erase(fills.begin());
    const auto outlines = canvas.Of(Op::Box, kOutline);
    if (!GetParam().drawn) {
        EXPECT_TRUE(fills.empty());
        EXPECT_TRUE(outlines.empty());
        return;
    }
    ASSERT_EQ(fills.size(), 1U);
    ASSERT_EQ(outlines.size(), 1U);
    EXPECT_EQ(fills[0].color, GetParam().fill);
    for (const Call& c : {fills[0], outlines[0]}) {
        EXPECT_FLOAT_EQ(c.x1, 100);
        EXPECT_FLOAT_EQ(c.y1, 100);
        EXPECT_FLOAT_EQ(c.x2, 200);
        EXPECT_FLOAT_EQ(c.y2, 200);
    }
}

// A removed cell has the colour of the background but keeps its outline, unlike an empty one. The
// value 5 is none of the four named states and must be left undrawn like an empty cell.
INSTANTIATE_TEST_SUITE_P(States, CellStateTest,
                         ::testing::Values(StateCase{cell::kEmpty, false, {}},
                                           StateCase{cell::kDesign, true, PaletteColor(10)},
                                           StateCase{cell::kNonDesign, true, PaletteColor(11)},
                                           StateCase{cell::kRemoved, true, kCanvasBackColor},
                                           StateCase{5, false, {}}));

TEST_F(ModelDrawingTest, RedrawLeavesTheModelAsItIs) {
    m.cellState(1, 1) = cell::kDesign;
    m.originX += 0.3F;  // an origin whose ratios the layout has not derived yet
    // Copied after the changes above, so the comparison sees only what drawing does. Had
    // DrawCanvas derived the ratio from the shifted origin, originRatioX would have moved away
    // from 0.5.
    const ModelState before = m;
    Draw();
    EXPECT_TRUE(m == before);  // no node activity, no origin ratios
}

TEST_F(ModelDrawingTest, NoDomainShowsOnlyBackgroundGridAndAxes) {
    ModelState empty = testing::ViewModel(canvas);
    canvas.Forget();
    ASSERT_FALSE(DrawCanvas(empty, canvas).has_value());
    EXPECT_TRUE(canvas.Of(Op::FilledBox).empty());
    EXPECT_TRUE(canvas.Of(Op::Box).empty());
    const auto axes = canvas.Of(Op::Line, kDarkRed);
    ASSERT_EQ(axes.size(), 2U);
    // y axis over the rounded height 1685, x axis from the left edge to W
    EXPECT_FLOAT_EQ(axes[0].x1, 0);
    EXPECT_FLOAT_EQ(axes[0].y1, empty.originY - 1685);
    EXPECT_FLOAT_EQ(axes[0].y2, empty.originY);
    EXPECT_FLOAT_EQ(axes[1].x1, -1000);
    EXPECT_FLOAT_EQ(axes[1].x2, 2000);
    EXPECT_FLOAT_EQ(axes[1].y1, 0);

    int vertical = 0;
    int horizontal = 0;
    // The lines through zero are left out of the grid because the axes stand there, which is why
    // the counts below are even: 10 columns on each side of x = 0 and 8 rows on each side of y =
    // 0.
    for (const Call& c : canvas.Of(Op::Line, kOutline)) {
        EXPECT_EQ(c.width, 1);
        if (c.x1 == c.x2) {
            ++vertical;
            EXPECT_NE(c.x1, 0);
            EXPECT_EQ(std::fmod(c.x1, 100.0F), 0);
        } else {
            ++horizontal;
            EXPECT_NE(c.y1, 0);
        }
    }
    EXPECT_EQ(vertical, 20);    // -1000..-100 and 100..1000
    EXPECT_EQ(horizontal, 16);  // -800..-100 and 100..800
}

// A load at one node and the arrows it must give; lx and ly are the signed arrow lengths as
// multiples of the fixed length.
struct LoadCase {
    double px, py;
    Single lx, ly;  // in arrow lengths
};

class LoadArrowTest : public ModelDrawingTest, public ::testing::WithParamInterface<LoadCase> {};

// An arrow is areaWidth / 30 = 66.67 long whatever the size of the load, so -0.001 and -1000 look
// alike. For the load (0, -5) the tip is at (100, 33.33) and the two barbs end at (86.67, 55.56)
// and (113.33, 55.56).
TEST_P(LoadArrowTest, OnlyTheSignDecidesTheArrows) {
    const int n = Node(m, 2, 2);  // at (100, 100)
    m.nodeLoad(n, 1) = GetParam().px;
    m.nodeLoad(n, 2) = GetParam().py;
    Draw();
    const Single length = 2000.0F / 30;
    const Single lx = GetParam().lx * length;
    const Single ly = GetParam().ly * length;
    const Single x = 100;
    const Single y = 100;
    struct Segment {
        Single x1, y1, x2, y2;
    };
    // Each barb is a relative line from the current position, which the shaft before it leaves at
    // the tip; the shaft is drawn again to bring the position back for the second barb. A
    // direction without load still gives its four lines, with no length.
    const Segment expected[8] = {
        {x, y, x + lx, y}, {x + lx, y, x + lx - lx / 3, y + lx / 5},
        {x, y, x + lx, y}, {x + lx, y, x + lx - lx / 3, y - lx / 5},
        {x, y, x, y + ly}, {x, y + ly, x + ly / 5, y + ly - ly / 3},
        {x, y, x, y + ly}, {x, y + ly, x - ly / 5, y + ly - ly / 3},
    };
    const auto lines = canvas.Of(Op::Line, kMagenta);
    ASSERT_EQ(lines.size(), 8U);
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].width, 2);
        EXPECT_EQ(lines[k].relative, k % 2 == 1);
        EXPECT_NEAR(lines[k].x1, expected[k].x1, 1e-3);
        EXPECT_NEAR(lines[k].y1, expected[k].y1, 1e-3);
        EXPECT_NEAR(lines[k].x2, expected[k].x2, 1e-3);
        EXPECT_NEAR(lines[k].y2, expected[k].y2, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadArrowTest,
                         ::testing::Values(LoadCase{0, -5, 0, -1}, LoadCase{-1000, 0, -1, 0},
                                           LoadCase{-0.001, 0, -1, 0}, LoadCase{3, 4e6, 1, 1}));

TEST_F(ModelDrawingTest, UnloadedNodesGetNoArrows) {
    Draw();
    EXPECT_TRUE(canvas.Of(Op::Line, kMagenta).empty());
    // the colour and width are set for the arrows all the same
    EXPECT_NE(FirstOf(Op::ForeColor, kMagenta), -1);
}

// Each fixed direction gives four lines: a triangle with its tip at the node and a bar behind its
// base. With s = 20 the x symbol has its base at x = 180 and its bar at 173.33; the y symbol has
// them at y = 80 and 73.33.
TEST_F(ModelDrawingTest, SupportSymbolsStandLeftOfAndBelowTheNode) {
    const int n = Node(m, 3, 2);  // at (200, 100)
    m.nodeFix(n, 1) = 1;
    m.nodeFix(n, 2) = 1;
    Draw();
    const auto lines = canvas.Of(Op::Line, kDarkBlue);
    ASSERT_EQ(lines.size(), 8U);
    const Single s = 20;  // areaWidth / 100
    const Single x = 200;
    const Single y = 100;
    struct Segment {
        Single x1, y1, x2, y2;
    };
    const Segment expected[8] = {
        {x, y, x - s, y + s / 2}, {x - s, y + s / 2, x - s, y - s / 2},
        {x - s, y - s / 2, x, y}, {x - 4 * s / 3, y - s / 2, x - 4 * s / 3, y + s / 2},
        {x, y, x - s / 2, y - s}, {x - s / 2, y - s, x + s / 2, y - s},
        {x + s / 2, y - s, x, y}, {x - s / 2, y - 4 * s / 3, x + s / 2, y - 4 * s / 3},
    };
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(lines[k].width, 1);
        EXPECT_NEAR(lines[k].x1, expected[k].x1, 1e-3);
        EXPECT_NEAR(lines[k].y1, expected[k].y1, 1e-3);
        EXPECT_NEAR(lines[k].x2, expected[k].x2, 1e-3);
        EXPECT_NEAR(lines[k].y2, expected[k].y2, 1e-3);
    }
}

TEST_F(ModelDrawingTest, OnlyOneDirectionGetsOneSymbol) {
    m.nodeFix(Node(m, 1, 1), 2) = 1;
    m.nodeFix(Node(m, 4, 1), 1) = 2;  // not a support value: no symbol
    Draw();
    const auto lines = canvas.Of(Op::Line, kDarkBlue);
    // Four lines are one symbol; if the value 2 counted as a support, there would be eight.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_FLOAT_EQ(lines[0].x2, -10);  // the y symbol: down and left of (0, 0)
    EXPECT_FLOAT_EQ(lines[0].y2, -20);
}

// Positions of vertical (or horizontal) grid lines as pixel columns (rows) of the canvas.
std::set<int> PixelLines(const RecordingSurface& canvas, const ModelState& m, bool vertical,
                         int pixels) {
    std::set<int> covered;
    // The origin is the right or top edge of the view, so the low edge is one width or height
    // below it. Rows are therefore counted from the bottom.
    const double lo = vertical ? m.originX - m.areaWidth : m.originY - m.areaHeight;
    const double span = vertical ? m.areaWidth : m.areaHeight;
    for (const Call& c : canvas.Of(Op::Line, PaletteColor(3))) {
        if ((c.x1 == c.x2) != vertical) {
            continue;
        }
        const double at = vertical ? c.x1 : c.y1;
        // On the first layout 2000 mm cover 442 pixels, so x = -1000 gives column 0 and x = 1000
        // gives 442, one past the last. The limits allow one pixel of overshoot at either end.
        const int pixel = static_cast<int>(std::floor((at - lo) / span * pixels));
        EXPECT_GE(pixel, -1);
        EXPECT_LE(pixel, pixels);
        // A line exactly on the far edge counts for the last pixel, as 442 becomes 441.
        covered.insert(std::clamp(pixel, 0, pixels - 1));
    }
    return covered;
}

// At 0.01 mm the full grid would have about 200,000 vertical lines across the view. The upper
// bound here is 1640 lines in both directions together, while the pixel sets make sure that
// thinning the grid leaves no gap.
TEST_F(ModelDrawingTest, TinyElementSizeDrawsAtMostOneLinePerPixel) {
    m.elementSize = 0.01F;
    Draw();
    const auto grid = canvas.Of(Op::Line, kOutline);
    EXPECT_LE(grid.size(), 2U * (442 + 3) + 2U * (372 + 3));
    // every pixel column and row still shows a grid line, as the full grid would
    EXPECT_EQ(PixelLines(canvas, m, true, 442).size(), 442U);
    EXPECT_EQ(PixelLines(canvas, m, false, 372).size(), 372U);
}

// The view covers x from 9,998,000 to 10,000,000, which holds 21 multiples of 100, and y from
// -10,001,685 to -10,000,000, which holds 17. Zero is far outside, so no line gives way to an
// axis.
TEST_F(ModelDrawingTest, OriginFarOffTheCanvasDrawsOnlyVisibleLines) {
    m.originX = 1e7F;
    m.originY = -1e7F;
    ApplyViewScale(m, canvas);
    Draw();
    const auto grid = canvas.Of(Op::Line, kOutline);
    EXPECT_EQ(grid.size(), 21U + 17U);  // 2000 / 100 + 1 columns, 1685 / 100 + 1 rows
    // Called for the range checks inside it, which fail for a line outside the view; the returned
    // sets are not needed.
    PixelLines(canvas, m, true, 442);
    PixelLines(canvas, m, false, 372);
}

// One way to spoil a valid model and the first line of the message it must cause.
struct DamageCase {
    const char* name;
    std::function<void(ModelState&)> damage;
    const char* description;
    bool gridDrawn;
};

class DrawingFailureTest : public ModelDrawingTest,
                           public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DrawingFailureTest, StopsWithTheDrawingMessage) {
    // Drawing this cell reads its first and third nodes, so a wrong corner number or a coordinate
    // that is not finite is met on the way.
    m.cellState(1, 1) = cell::kDesign;
    GetParam().damage(m);
    canvas.Forget();
    const auto failure = DrawCanvas(m, canvas);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, "描画中");
    EXPECT_EQ(failure->text,
              std::string(GetParam().description) + "\n" + "モデルを再検討してください。");
    // Cell outlines are recorded as Box, so a Line in the outline colour can come only from the
    // grid.
    EXPECT_EQ(canvas.Of(Op::Line, kOutline).empty(), !GetParam().gridDrawn);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The NaN size matters beside zero and the negative one: every ordered comparison with NaN is
// false, so a test for size <= 0 would let it through. The counts 5 and 40 exceed the 2 rows and
// 12 nodes of the fixture's model and must end in a message, not in a read past the arrays.
INSTANTIATE_TEST_SUITE_P(
    Damage, DrawingFailureTest,
    ::testing::Values(
        DamageCase{"ZeroElementSize", [](ModelState& m) { m.elementSize = 0; },
                   "要素サイズが正の値ではありません。", false},
        DamageCase{"NegativeElementSize", [](ModelState& m) { m.elementSize = -100; },
                   "要素サイズが正の値ではありません。", false},
        DamageCase{"NaNElementSize", [](ModelState& m) { m.elementSize = NAN; },
                   "要素サイズが正の値ではありません。", false},
        DamageCase{"ZeroWidth", [](ModelState& m) { m.areaWidth = 0; },
                   "表示範囲の幅または高さが正の値ではありません。", false},
        DamageCase{"InfiniteOrigin", [](ModelState& m) { m.originX = INFINITY; },
                   "表示範囲の原点が有限の値ではありません。", false},
        DamageCase{"CornerOutsideTheNodes", [](ModelState& m) { m.elementNode(1, 3) = 999; },
                   "配列の範囲外を参照しました。", false},
        DamageCase{"MoreRowsThanCells", [](ModelState& m) { m.rowCount = 5; },
                   "配列の範囲外を参照しました。", false},
        DamageCase{"NodeCountBeyondTheArrays", [](ModelState& m) { m.nodeCount = 40; },
                   "配列の範囲外を参照しました。", false},
        DamageCase{"NonFiniteCoordinate", [](ModelState& m) { m.nodeXY(1, 1) = kNaN; },
                   "座標が有限の値ではありません。", false},
        DamageCase{"NonFiniteLoad", [](ModelState& m) { m.nodeLoad(2, 1) = kNaN; },
                   "荷重の値が有限ではありません。", false}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

// The grid comes last, so an element size it cannot use is reported after the cells are on the
// canvas, and the failure does not undo them.
TEST_F(ModelDrawingTest, ZeroElementSizeStillShowsTheModel) {
    m.cellState(1, 1) = cell::kDesign;
    m.elementSize = 0;
    canvas.Forget();
    ASSERT_TRUE(DrawCanvas(m, canvas).has_value());
    EXPECT_EQ(canvas.Of(Op::FilledBox, kGreen).size(), 1U);
    EXPECT_FLOAT_EQ(m.originRatioX, 0.5F);  // no ratio update from a failed grid
}

// The last number of the marker is the radius, recorded in x2 of the circle. The arms of the cross
// reach twice the radius from the centre: 100 - 20 = 80 to 120 across, and -220 to -180 upwards.
TEST(DrawMarker, DomainCornerIsACircleWithACross) {
    RecordingSurface canvas;
    DrawMarker(canvas, Marker{Marker::Kind::DomainCorner, 100, -200, 0, 0, 10});
    const Rgb red = PaletteColor(12);
    ASSERT_EQ(canvas.calls.size(), 3U);
    const Call& circle = canvas.calls[0];
    EXPECT_EQ(circle.op, Op::Circle);
    EXPECT_EQ(circle.color, red);
    EXPECT_FLOAT_EQ(circle.x1, 100);
    EXPECT_FLOAT_EQ(circle.y1, -200);
    EXPECT_FLOAT_EQ(circle.x2, 10);
    const auto lines = canvas.Of(Op::Line, red);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_FLOAT_EQ(lines[0].x1, 80);
    EXPECT_FLOAT_EQ(lines[0].x2, 120);
    EXPECT_FLOAT_EQ(lines[0].y1, -200);
    EXPECT_FLOAT_EQ(lines[1].y1, -220);
    EXPECT_FLOAT_EQ(lines[1].y2, -180);
    EXPECT_FLOAT_EQ(lines[1].x1, 100);
}

// The order matters because a fill drawn second would cover the outline.
TEST(DrawMarker, CellHighlightIsFilledThenOutlined) {
    RecordingSurface canvas;
    DrawMarker(canvas, Marker{Marker::Kind::CellHighlight, 0, 0, 100, 100, 0});
    ASSERT_EQ(canvas.calls.size(), 2U);
    EXPECT_EQ(canvas.calls[0].op, Op::FilledBox);
    EXPECT_EQ(canvas.calls[0].color, PaletteColor(4));
    EXPECT_EQ(canvas.calls[1].op, Op::Box);
    EXPECT_EQ(canvas.calls[1].color, PaletteColor(3));
    EXPECT_FLOAT_EQ(canvas.calls[1].x2, 100);
    canvas.Forget();
    // A default marker stands for no marker and must not reach the surface.
    DrawMarker(canvas, Marker{});
    EXPECT_TRUE(canvas.calls.empty());
}

// Clearing sets the row and node counts to zero, so cells, loads and supports disappear from the
// drawing. The domain stays defined and the cell potentials keep their values; code that relies on
// either after a clear depends on this.
TEST_F(ModelDrawingTest, ClearModelLeavesOnlyGridAndAxes) {
    m.cellState.fill(cell::kDesign);
    m.cellPotential(1, 1) = 7;
    m.nodeLoad(3, 1) = 10;
    m.nodeFix(1, 1) = 1;
    RecordingSurface colorBar(97, 372);
    canvas.Forget();
    ASSERT_FALSE(picCanvasClear(m, canvas, colorBar).has_value());
    EXPECT_EQ(m.rowCount, 0);
    EXPECT_EQ(m.nodeCount, 0);
    EXPECT_EQ(m.domainDefined, kTrue);
    EXPECT_EQ(m.cellPotential(1, 1), 7);
    EXPECT_TRUE(canvas.Of(Op::FilledBox, kGreen).empty());
    EXPECT_TRUE(canvas.Of(Op::Line, kMagenta).empty());
    EXPECT_TRUE(canvas.Of(Op::Line, kDarkBlue).empty());
    EXPECT_EQ(canvas.Of(Op::Line, kDarkRed).size(), 2U);
    EXPECT_FALSE(canvas.Of(Op::Line, kOutline).empty());
    // The colour bar is drawn again as part of the clear, with the stress caption first.
    const auto captions = colorBar.Of(Op::Print);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0].text, "stress(MPa)");
}

}  // namespace
}  // namespace vost
