/*
 * Draws stress and potential maps onto recording surfaces and checks the recorded calls, so no
 * real window is needed. The first tests cover the numeric chain alone: LevelValues turns a
 * maximum and a minimum into 16 levels, ColorIndex finds the level for a value, and kColorTable
 * gives its colour. The fixture tests then run whole maps over a domain of 3 columns and 2 rows,
 * looking at the canvas for cells, loads, supports and marks, and at the colour bar for bands and
 * labels.
 */
#include "view/ContourMaps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "RecordingSurface.h"
#include "ViewFixture.h"
#include "view/UnheldMarks.h"

namespace vost {
namespace {

using testing::Call;
using testing::Op;
using testing::RecordingSurface;

// Colour k of the map, with k from 1 to 16 as ColorIndex returns it; the table is indexed by k
// directly, without subtracting 1.
Rgb Table(int k) {
    const auto& e = kColorTable[static_cast<std::size_t>(k)];
    return Rgb{e[0], e[1], e[2]};
}

TEST(ColorTable, RunsFromBlueThroughGreenToRed) {
    const Rgb expected[16] = {{0, 63, 252},  {0, 108, 243}, {0, 147, 228}, {0, 180, 207},
                              {0, 207, 180}, {0, 228, 147}, {0, 243, 108}, {0, 252, 63},
                              {63, 252, 0},  {108, 243, 0}, {147, 228, 0}, {180, 207, 0},
                              {207, 180, 0}, {228, 147, 0}, {243, 108, 0}, {252, 63, 0}};
    for (int k = 1; k <= 16; ++k) {
        EXPECT_EQ(Table(k), expected[k - 1]) << k;
    }
}

TEST(LevelValues, SpreadLinearlyInSinglePrecision) {
    // The maximum comes first. 150 and 0 give a step of 10, so level 0 is the minimum and level 15
    // the maximum.
    const auto levels = LevelValues(150, 0);
    for (int k = 0; k <= 15; ++k) {
        EXPECT_EQ(levels[static_cast<std::size_t>(k)], static_cast<Single>(10 * k)) << k;
    }
    // step kept in Single: (1 - 0) / 15 rounds before it is multiplied
    const auto thirds = LevelValues(1, 0);
    EXPECT_EQ(thirds[14], static_cast<Single>(14.0 * static_cast<Single>(1.0 / 15)));
    EXPECT_EQ(thirds[15], 1.0F);
    // Equal bounds give a step of 0, so all 16 levels are the same value.
    const auto same = LevelValues(42.5, 42.5);
    for (const Single level : same) {
        EXPECT_EQ(level, 42.5F);
    }
}

struct ColorCase {
    double value;
    int index;
};

class ColorIndexTest : public ::testing::TestWithParam<ColorCase> {};

// The levels count from 0 and the colours from 1, so a value whose first level at or above it is
// level k gets colour k + 1. For 10.001 that is level 2 = 20, hence colour 3; for 145 it is level
// 15 = 150, hence colour 16. A NaN gives 0, which is none of the colours.
TEST_P(ColorIndexTest, SmallestLevelAtOrAboveTheValue) {
    EXPECT_EQ(ColorIndex(LevelValues(150, 0), GetParam().value), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColorIndexTest,
    ::testing::Values(ColorCase{-5, 1}, ColorCase{0, 1},  // at or below min: blue
                      ColorCase{1e-6, 2},                 // just above min
                      ColorCase{10, 2},                   // on a level: the lower colour
                      ColorCase{10.001, 3}, ColorCase{145, 16}, ColorCase{150, 16},
                      ColorCase{150.0000001, 16},  // rounds to Single 150
                      ColorCase{1e9, 16},          // above max cannot occur: top colour
                      ColorCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// Domain x 0..300, y 0..200: 3 columns, 2 rows.
class ContourMapTest : public ::testing::Test {
  protected:
    // The canvas must be declared before m: members are initialised in order of declaration, and
    // the initialiser of m passes the canvas to ViewModel.
    RecordingSurface canvas;
    RecordingSurface colorBar{97, 372};
    ModelState m = testing::ViewModel(canvas, 0, 0, 300, 200);

    void SetUp() override {
        // Drops whatever was recorded while the model was built, so that a test sees the calls of
        // its own map only.
        canvas.Forget();
        // With design material in all six cells the stress map draws each of them; a test that
        // needs gaps changes single cells afterwards.
        m.cellState.fill(cell::kDesign);
    }
    void StressMap() {
        const auto failure =
            DrawStressMap(m, canvas, colorBar, m.stressMax, m.stressMin, m.cellStress);
        // An ASSERT in a helper leaves only the helper. The test that called it goes on, already
        // marked as failed.
        ASSERT_FALSE(failure.has_value()) << failure->text;
    }
    void NeuronMap() {
        const auto failure = DrawNeuronMap(m, canvas, colorBar, m.cellPotential);
        ASSERT_FALSE(failure.has_value()) << failure->text;
    }
    // Fill colour of each drawn cell, in drawing order.
    std::vector<Rgb> CellColors() const {
        std::vector<Rgb> colors;
        // Cells are drawn row by row from row 1, left to right, so front() is cell (1, 1) and
        // back() is cell (2, 3).
        for (const Call& c : canvas.Of(Op::FilledBox)) {
            colors.push_back(c.color);
        }
        return colors;
    }
    // Texts printed on the colour bar in order: the caption at index 0, then the label of band k
    // at index k.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const Call& c : colorBar.Of(Op::Print)) {
            labels.push_back(c.text);
        }
        return labels;
    }
};

TEST_F(ContourMapTest, ColorBarHasSixteenOutlinedBandsUnderItsCaption) {
    DrawColorBar(colorBar, "stress(MPa)");
    ASSERT_GE(colorBar.calls.size(), 2U);
    EXPECT_EQ(colorBar.calls[0].op, Op::Clear);
    const Call& scale = colorBar.calls[1];
    EXPECT_EQ(scale.op, Op::Scale);
    // The scale runs from y = 17 at the top to -1 at the bottom, so y grows upwards and band 1 is
    // the lowest. The 16 bands fill y 0 to 16, which leaves the top unit for the caption.
    EXPECT_FLOAT_EQ(scale.x1, -0.5F);
    EXPECT_FLOAT_EQ(scale.y1, 17);
    EXPECT_FLOAT_EQ(scale.x2, 5);
    EXPECT_FLOAT_EQ(scale.y2, -1);
    const auto caption = colorBar.Of(Op::Print);
    ASSERT_EQ(caption.size(), 1U);
    EXPECT_EQ(caption[0].text, "stress(MPa)");
    EXPECT_FLOAT_EQ(caption[0].x1, 0);
    EXPECT_FLOAT_EQ(caption[0].y1, 16.8F);
    EXPECT_EQ(caption[0].color, PaletteColor(1));
    const auto bands = colorBar.Of(Op::FilledBox);
    const auto outlines = colorBar.Of(Op::Box, PaletteColor(1));
    ASSERT_EQ(bands.size(), 16U);
    ASSERT_EQ(outlines.size(), 16U);
    for (int k = 1; k <= 16; ++k) {
        const Call& band = bands[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(band.color, Table(k));
        EXPECT_FLOAT_EQ(band.x1, 0);
        EXPECT_FLOAT_EQ(band.y1, static_cast<Single>(k - 1));
        EXPECT_FLOAT_EQ(band.x2, 1.5F);
        EXPECT_FLOAT_EQ(band.y2, static_cast<Single>(k));
    }
}

TEST_F(ContourMapTest, StressLabelsSitAtTheTopOfEachBand) {
    m.stressMax = 150;
    m.stressMin = 0;
    StressMap();
    const auto prints = colorBar.Of(Op::Print);
    // One caption and 16 labels.
    ASSERT_EQ(prints.size(), 17U);
    EXPECT_EQ(prints[0].text, "stress(MPa)");
    for (int k = 1; k <= 16; ++k) {
        const Call& label = prints[static_cast<std::size_t>(k)];
        EXPECT_FLOAT_EQ(label.x1, 2);
        // Band k spans y from k - 1 to k, so its label is level with its upper edge. The text is
        // level k - 1, the highest value that still gets this colour: 0 for band 1, 10 for band 2
        // and 150 for band 16.
        EXPECT_FLOAT_EQ(label.y1, static_cast<Single>(k));
        EXPECT_EQ(label.color, PaletteColor(1));
    }
    EXPECT_EQ(prints[1].text, "0.00E+00");
    EXPECT_EQ(prints[2].text, "1.00E+01");
    EXPECT_EQ(prints[16].text, "1.50E+02");
}

TEST_F(ContourMapTest, OnlyTheLeastStressedCellsAreBlue) {
    // cells in row order: 0, 10, 10.001, 75, 149.99, 150
    const double values[6] = {0, 10, 10.001, 75, 149.99, 150};
    int k = 0;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            m.cellStress(r, c) = values[k++];
        }
    }
    m.stressMax = 150;
    m.stressMin = 0;
    StressMap();
    // With levels 10 apart, 75 goes up to level 8 = 80 and gets colour 9. 149.99 and 150 both end
    // at level 15 and share colour 16.
    const std::vector<Rgb> expected = {Table(1), Table(2),  Table(3),
                                       Table(9), Table(16), Table(16)};
    EXPECT_EQ(CellColors(), expected);
    // the canvas foreground follows each cell's colour
    EXPECT_NE(
        canvas.First([&](const Call& c) { return c.op == Op::ForeColor && c.color == Table(9); }),
        -1);
}

TEST_F(ContourMapTest, EqualMaxAndMinMakeEverythingBlue) {
    m.cellStress.fill(7.25);
    m.stressMax = m.stressMin = 7.25;
    StressMap();
    // A value equal to all the levels already meets level 0, which gives colour 1.
    for (const Rgb& color : CellColors()) {
        EXPECT_EQ(color, Table(1));
    }
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 17U);
    for (std::size_t k = 1; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k], "7.25E+00");
    }
}

TEST_F(ContourMapTest, StressMapLeavesEmptyAndRemovedCellsWhite) {
    m.cellState(1, 1) = cell::kEmpty;
    m.cellState(2, 2) = cell::kRemoved;
    m.cellState(2, 3) = cell::kNonDesign;
    m.stressMax = 1;
    StressMap();
    ASSERT_FALSE(canvas.calls.empty());
    // The background colour must be set before anything is drawn, since the cells left out show
    // it.
    EXPECT_EQ(canvas.calls[0].op, Op::BackColor);
    EXPECT_EQ(canvas.calls[0].color, PaletteColor(15));
    const auto fills = canvas.Of(Op::FilledBox);
    // Six cells less the empty and the removed one. The non-design cell is drawn like a design
    // cell.
    ASSERT_EQ(fills.size(), 4U);
    for (const Call& c : fills) {
        EXPECT_FALSE(c.x1 == 0 && c.y1 == 0);      // cell (1, 1)
        EXPECT_FALSE(c.x1 == 100 && c.y1 == 100);  // cell (2, 2)
    }
    // One outline for each filled cell, so the two cells left out have no frame either.
    EXPECT_EQ(canvas.Of(Op::Box, PaletteColor(3)).size(), 4U);
    // neither grid nor axes nor domain over a map
    EXPECT_TRUE(canvas.Of(Op::Line, PaletteColor(4)).empty());
    EXPECT_TRUE(canvas.Of(Op::Line, PaletteColor(3)).empty());
}

TEST_F(ContourMapTest, LoadsAndSupportsGoOverTheMap) {
    // Each row has 4 nodes, so node 5 is the first node of the second row, at (0, 100).
    m.nodeLoad(5, 1) = 1;
    m.stressMax = 1;
    StressMap();
    EXPECT_EQ(canvas.Of(Op::Line, PaletteColor(13)).size(), 8U);
    // First and Last give positions in the list of calls: the first line comes after the last
    // filled cell, so no cell paints over a load symbol.
    EXPECT_GT(canvas.First([](const Call& c) { return c.op == Op::Line; }),
              canvas.Last([](const Call& c) { return c.op == Op::FilledBox; }));
    EXPECT_EQ(canvas.LineWidth(), 2);  // no support symbol set it back to 1

    m.nodeFix(1, 2) = 1;
    // Without this the lines of the first map would be counted again.
    canvas.Forget();
    StressMap();
    EXPECT_EQ(canvas.Of(Op::Line, PaletteColor(1)).size(), 4U);
    EXPECT_EQ(canvas.LineWidth(), 1);
}

TEST_F(ContourMapTest, FreshPotentialMapIsBlueEverywhere) {
    m.cellState(1, 1) = cell::kEmpty;
    m.cellState(1, 2) = cell::kRemoved;
    // Potentials of a fresh model are all 0, so maximum and minimum coincide and each value meets
    // level 0.
    NeuronMap();
    const auto colors = CellColors();
    ASSERT_EQ(colors.size(), 6U);  // every cell, whatever its state
    for (const Rgb& color : colors) {
        EXPECT_EQ(color, Table(1));
    }
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 17U);
    EXPECT_EQ(labels[0], "Potential");
    for (std::size_t k = 1; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k], "0.00E+00");
    }
}

TEST_F(ContourMapTest, PotentialRangeAlwaysIncludesZero) {
    const double values[6] = {2, 4, 6, 8, 10, 10};
    int k = 0;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) {
            m.cellPotential(r, c) = values[k++];
        }
    }
    // The smallest potential is 2, yet the scale starts at 0 and its step is 10 / 15 = 0.667.
    NeuronMap();
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 17U);
    EXPECT_EQ(labels[1], "0.00E+00");
    EXPECT_EQ(labels[16], "1.00E+01");
    // 2 lies above level(2) = 1.333 and on or below level(3) = 2: colour 4
    EXPECT_EQ(CellColors().front(), Table(4));
    EXPECT_EQ(CellColors().back(), Table(16));
}

TEST_F(ContourMapTest, NegativePotentialsWidenTheRangeDownwards) {
    // The other five cells stay at 0, which becomes the maximum. The levels run from -15 to 0 in
    // steps of 1, so this cell gets the first colour and the zeros get the last.
    m.cellPotential(1, 1) = -15;
    NeuronMap();
    EXPECT_EQ(Labels()[1], "-1.50E+01");
    EXPECT_EQ(Labels()[16], "0.00E+00");
    EXPECT_EQ(CellColors().front(), Table(1));
    EXPECT_EQ(CellColors().back(), Table(16));
}

TEST_F(ContourMapTest, StaleStressGridOfAnEarlierDomainIsRefused) {
    // a grid smaller than the counts, as if from a smaller domain
    Array2<Double> stale(0, 2, 0, 2);
    const auto failure = DrawStressMap(m, canvas, colorBar, 1, 0, stale);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, "描画中");
    EXPECT_EQ(failure->text, "配列の範囲外を参照しました。\nモデルを再検討してください。");
}

// A value that cannot be placed on the scale ends the drawing with a message to the caller, for
// both kinds of map.
TEST_F(ContourMapTest, NonFiniteValuesStopTheMap) {
    m.cellStress(2, 2) = std::numeric_limits<double>::quiet_NaN();
    auto failure = DrawStressMap(m, canvas, colorBar, 1, 0, m.cellStress);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, "描画中");

    failure = DrawStressMap(m, canvas, colorBar, std::numeric_limits<double>::infinity(), 0,
                            m.cellStress);
    ASSERT_TRUE(failure.has_value());

    failure = DrawStressMap(m, canvas, colorBar, 1e300, 0, m.cellStress);  // beyond Single
    ASSERT_TRUE(failure.has_value());

    // The potential map takes its range from the grid itself, so one infinite cell is enough to
    // make it fail.
    m.cellPotential(1, 1) = std::numeric_limits<double>::infinity();
    failure = DrawNeuronMap(m, canvas, colorBar, m.cellPotential);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->text.find("モデルを再検討してください。"), std::string::npos);
}

// Without loose cells a map makes exactly the calls it made before they were looked for:
// the marks add nothing, not even a change of line width.
TEST_F(ContourMapTest, MapsWithoutLooseCellsMakeNoExtraCall) {
    for (const bool potential : {false, true}) {
        // No grid at all is the reference. Clearing it also removes the flag set in the first
        // pass, so the potential map starts unmarked too.
        m.cellUnheld = Array2<Flag>{};
        canvas.Forget();
        potential ? NeuronMap() : StressMap();
        const auto without = canvas.calls;
        // A grid of full size with no cell flagged must give the same number of calls as no grid.
        m.cellUnheld.resize(1, m.rowCount, 1, m.colCount);
        canvas.Forget();
        potential ? NeuronMap() : StressMap();
        EXPECT_EQ(canvas.calls.size(), without.size());
        m.cellUnheld(2, 3) = kTrue;
        canvas.Forget();
        potential ? NeuronMap() : StressMap();
        // One cross of two corner-to-corner lines over the cell (x 200..300, y 100..200).
        std::vector<Call> crosses;
        for (const Call& c : canvas.Of(Op::Line)) {
            // Load and support symbols are lines as well, so the marks are picked out by their
            // colour.
            if (c.color == kUnheldMarkColor) {
                crosses.push_back(c);
            }
        }
        // Stops here if the count is wrong, because the next lines index both entries.
        ASSERT_EQ(crosses.size(), 2u);
        EXPECT_EQ(crosses[0].width, kUnheldMarkWidth);
        EXPECT_EQ((std::array{crosses[0].x1, crosses[0].y1, crosses[0].x2, crosses[0].y2}),
                  (std::array<Single, 4>{200, 100, 300, 200}));
        EXPECT_EQ((std::array{crosses[1].x1, crosses[1].y1, crosses[1].x2, crosses[1].y2}),
                  (std::array<Single, 4>{200, 200, 300, 100}));
    }
}

}  // namespace
}  // namespace vost
