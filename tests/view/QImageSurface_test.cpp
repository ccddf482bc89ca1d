/*
 * Checks the drawing code on real pixels: first QImageSurface alone, with its scale, clipping,
 * line widths and text, then whole drawings of the model, the stress map and the potential map.
 * Tests draw on an image in memory and read single pixels back through PixelAt or, for a point in
 * model coordinates, ModelPixel. Sample points are mostly cell centres, which keeps them off the
 * lines at multiples of 100 mm. An environment creates the one QGuiApplication before the first
 * test runs and removes it after the last.
 */
#include "image/QImageSurface.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <limits>
#include <memory>

#include "ViewFixture.h"
#include "fea/ActiveMesh.h"
#include "fea/Analysis.h"
#include "fea/LooseParts.h"
#include "model/GridIndex.h"
#include "view/ContourMaps.h"
#include "view/ModelDrawing.h"
#include "view/UnheldMarks.h"

namespace vost {
namespace {

// Text needs fonts, and fonts need a QGuiApplication; one for the whole program.
class GuiEnvironment : public ::testing::Environment {
  public:
    // Qt picks its platform plugin while the application is constructed, so the variable has to be
    // set first. The offscreen platform needs no display; a value that is already set is kept.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

  private:
    // QGuiApplication keeps using argc and argv as long as it lives, so they are members and not
    // locals of SetUp. They stand above app_, which is therefore destroyed before them.
    int argc_ = 1;
    char name_[16] = "vost_view_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialization, before the tests are run. GoogleTest owns the
// environment and deletes it, so nothing here may do so; the pointer exists to make the call
// happen.
[[maybe_unused]] auto* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Takes image coordinates, with v counted downwards from the top row, while user coordinates grow
// upwards.
Rgb PixelAt(const QImageSurface& s, int u, int v) {
    const QColor c = s.image().pixelColor(u, v);
    return Rgb{c.red(), c.green(), c.blue()};
}

// The pixel under a model point on the first layout's canvas.
Rgb ModelPixel(const QImageSurface& s, const ModelState& m, Single x, Single y) {
    // ModelToCanvas gives fractional positions, and floor picks the pixel that contains the point.
    // The point has to lie inside the view, since pixelColor needs a valid position.
    const CanvasPoint p = ModelToCanvas(m, x, y, s.image().width(), s.image().height());
    return PixelAt(s, static_cast<int>(std::floor(p.u)), static_cast<int>(std::floor(p.v)));
}

TEST(QImageSurface, UserScaleWithYUpAndExactColours) {
    QImageSurface s(100, 100);
    // The order is left, top, right, bottom, so the point (5, 5) falls on pixel (50, 50) and y =
    // 2.5 on row 75.
    s.SetScale(0, 10, 10, 0);
    s.SetBackColor(PaletteColor(15));
    s.FilledBox(0, 0, 5, 5, PaletteColor(10));  // lower-left quarter
    s.Box(5, 5, 10, 10, PaletteColor(3));       // outline of the upper-right quarter
    EXPECT_EQ(PixelAt(s, 25, 75), PaletteColor(10));
    EXPECT_EQ(PixelAt(s, 75, 25), PaletteColor(15));
    EXPECT_EQ(PixelAt(s, 50, 75), PaletteColor(10));  // the box includes its edge pixels
    EXPECT_EQ(PixelAt(s, 75, 50), PaletteColor(3));
    EXPECT_EQ(PixelAt(s, 50, 25), PaletteColor(3));
    s.SetBackColor(PaletteColor(1));  // clears
    EXPECT_EQ(PixelAt(s, 25, 75), PaletteColor(1));
}

TEST(QImageSurface, LinesFromTheCurrentPositionInTheForegroundColour) {
    QImageSurface s(100, 100);
    s.SetScale(0, 100, 100, 0);
    s.SetForeColor(PaletteColor(12));
    // The explicit colour holds for this line alone; LineBy goes on from its end point in the
    // foreground colour, towards smaller v because y grows upwards.
    s.Line(10, 50, 30, 50, PaletteColor(4));
    s.LineBy(0, 20);  // from (30, 50) up to (30, 70)
    EXPECT_EQ(PixelAt(s, 20, 50), PaletteColor(4));
    EXPECT_EQ(PixelAt(s, 30, 40), PaletteColor(12));
    s.SetLineWidth(2);
    s.Line(0, 10, 100, 10, PaletteColor(13));
    // The line lies at y = 10, around row 90. Counting over a range of rows checks the thickness
    // without fixing which two rows are used.
    int thick = 0;
    for (int v = 85; v <= 95; ++v) {
        thick += PixelAt(s, 50, v) == PaletteColor(13) ? 1 : 0;
    }
    EXPECT_EQ(thick, 2);
}

TEST(QImageSurface, HugeOrNonFiniteCoordinatesNeverReachThePainter) {
    QImageSurface s(100, 100);
    s.SetScale(0, 100, 100, 0);
    s.SetBackColor(PaletteColor(15));
    s.Line(-1e30F, 50, 1e30F, 50, PaletteColor(1));  // clipped to the image
    for (int u : {0, 50, 99}) {
        EXPECT_EQ(PixelAt(s, u, 50), PaletteColor(1));
    }
    const Single nan = std::numeric_limits<Single>::quiet_NaN();
    // The box that follows covers whatever these three calls leave behind, so what matters here is
    // that they return.
    s.Line(nan, 0, 10, 10, PaletteColor(12));
    s.FilledBox(nan, 0, 10, 10, PaletteColor(12));
    s.Circle(50, 50, 1e30F, PaletteColor(12));
    s.FilledBox(-1e30F, -1e30F, 1e30F, 1e30F, PaletteColor(11));  // clamped, fills all
    EXPECT_EQ(PixelAt(s, 3, 3), PaletteColor(11));
    // Width and height of the scale are both zero, so no position can be computed from it. The
    // colour of the last box must still be there afterwards.
    s.SetScale(0, 0, 0, 0);  // degenerate: nothing is drawn
    s.FilledBox(0, 0, 1, 1, PaletteColor(12));
    s.Print("x");
    EXPECT_EQ(PixelAt(s, 0, 0), PaletteColor(11));
}

// Ten pixels per unit put the centre at (100, 50) and the radius at 30 pixels, so the outline
// passes through (130, 50). The centre stays white because the circle is not filled.
TEST(QImageSurface, CircleRadiusIsInXUnits) {
    QImageSurface s(200, 100);
    s.SetScale(0, 10, 20, 0);  // 10 pixels per unit both ways
    s.SetBackColor(PaletteColor(15));
    s.Circle(10, 5, 3, PaletteColor(12));
    EXPECT_EQ(PixelAt(s, 130, 50), PaletteColor(12));
    EXPECT_EQ(PixelAt(s, 100, 50), PaletteColor(15));
}

// After the resize the box covers columns 20 to 40 and rows 10 to 20. With the pixel factors of
// the old size it would end at column 10 and miss (30, 15).
TEST(QImageSurface, ResizeKeepsTheScaleOnTheNewSize) {
    QImageSurface s(10, 10);
    s.SetScale(0, 1, 1, 0);
    s.Resize(40, 20);
    EXPECT_EQ(s.PixelWidth(), 40);
    EXPECT_EQ(s.PixelHeight(), 20);
    s.FilledBox(0.5F, 0, 1, 0.5F, PaletteColor(10));
    EXPECT_EQ(PixelAt(s, 30, 15), PaletteColor(10));
    EXPECT_NE(PixelAt(s, 10, 5), PaletteColor(10));
}

TEST(QImageSurface, TextIsPrintedBelowAndRightOfThePosition) {
    QImageSurface s(97, 372);
    s.SetBackColor(PaletteColor(15));
    ModelState m;
    DrawColorBar(s, "stress(MPa)");
    // the caption's top-left corner is at (0, 16.8): pixels around (9..90, 4..16)
    int ink = 0;
    // Rows 0 to 19 end just above the top band, whose upper edge y = 16 lies at (17 - 16) / 18 *
    // 372 = 20.67, so the bands add nothing to the count. The low threshold leaves room for
    // different fonts.
    for (int v = 0; v < 20; ++v) {
        for (int u = 0; u < 97; ++u) {
            ink += PixelAt(s, u, v) != PaletteColor(15) ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20);
    // band 16 (top) in red, band 1 (bottom) in blue
    const int bandU = static_cast<int>((0.75 + 0.5) / 5.5 * 97);
    EXPECT_EQ(PixelAt(s, bandU, static_cast<int>((17 - 15.5) / 18.0 * 372)), (Rgb{252, 63, 0}));
    EXPECT_EQ(PixelAt(s, bandU, static_cast<int>((17 - 0.5) / 18.0 * 372)), (Rgb{0, 63, 252}));
}

class ImageDrawingTest : public ::testing::Test {
  protected:
    QImageSurface canvas{442, 372};
    QImageSurface colorBar{97, 372};
    // x 0..1000, y 0..300: 10 columns, 3 rows
    ModelState m = testing::ViewModel(canvas, 0, 0, 1000, 300);
};

TEST_F(ImageDrawingTest, ModelDrawingColours) {
    m.cellState(1, 1) = cell::kDesign;
    m.cellState(1, 2) = cell::kNonDesign;
    m.cellState(1, 3) = cell::kRemoved;
    ASSERT_FALSE(DrawCanvas(m, canvas).has_value());
    EXPECT_EQ(ModelPixel(canvas, m, 50, 50), PaletteColor(10));
    EXPECT_EQ(ModelPixel(canvas, m, 150, 50), PaletteColor(11));
    EXPECT_EQ(ModelPixel(canvas, m, 250, 50), kCanvasBackColor);
    EXPECT_EQ(ModelPixel(canvas, m, 450, 150), PaletteColor(15));   // empty domain
    EXPECT_EQ(ModelPixel(canvas, m, -450, 150), kCanvasBackColor);  // outside
    EXPECT_EQ(ModelPixel(canvas, m, 0, -450), PaletteColor(4));     // y axis
    EXPECT_EQ(ModelPixel(canvas, m, -500, -450), PaletteColor(3));  // a grid line
}

TEST_F(ImageDrawingTest, TinyElementSizeCoversTheCanvasWithGrid) {
    m.elementSize = 0.5F;  // 4.5 mm per pixel: about nine lines a pixel
    ASSERT_FALSE(DrawCanvas(m, canvas).has_value());
    const QImage& image = canvas.image();
    // This corner of the image shows x below 0 and y above 660, clear of the domain and both axes.
    // ASSERT stops at the first gap instead of reporting up to 2800 pixels.
    for (int v = 0; v < 40; v += 3) {
        for (int u = 0; u < 200; ++u) {
            const QColor c = image.pixelColor(u, v);
            ASSERT_EQ((Rgb{c.red(), c.green(), c.blue()}), PaletteColor(3)) << u << "," << v;
        }
    }
}

TEST_F(ImageDrawingTest, StressMapColoursTheExtremeCellsBlueAndRed) {
    m.cellState.fill(cell::kDesign);
    // Holds the whole left edge in both directions; three rows of cells have four rows of nodes,
    // hence the + 1. Together with the load at the far end this makes a cantilever with stresses
    // that differ from cell to cell.
    for (int j = 1; j <= m.rowCount + 1; ++j) {
        const int n = NodeOfGridPoint(m.colCount, j, 1);
        m.nodeFix(n, 1) = 1;
        m.nodeFix(n, 2) = 1;
    }
    m.nodeLoad(m.colCount + 1, 2) = -1000;  // lower right corner
    ASSERT_FALSE(DrawCanvas(m, canvas).has_value());
    // DrawCanvas leaves node activity untouched, so it has to be set here before the analysis.
    ActivateNodes(m);
    const AnalysisOutcome outcome = RunAnalysis(m);
    ASSERT_TRUE(outcome.completed()) << outcome.message().text;
    ASSERT_LT(m.stressMin, m.stressMax);

    ASSERT_FALSE(
        DrawStressMap(m, canvas, colorBar, m.stressMax, m.stressMin, m.cellStress).has_value());
    // Finds the cells with the lowest and highest stress; the strict comparisons keep the first
    // one found when values are equal.
    int minR = 1, minC = 1, maxR = 1, maxC = 1;
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            if (m.cellStress(r, c) < m.cellStress(minR, minC)) {
                minR = r;
                minC = c;
            }
            if (m.cellStress(r, c) > m.cellStress(maxR, maxC)) {
                maxR = r;
                maxC = c;
            }
        }
    }
    // Cells are 100 mm wide and numbered from 1, so index 1 gives 50 and index 10 gives 950.
    const auto centre = [](int index) { return static_cast<Single>(100 * index - 50); };
    EXPECT_EQ(ModelPixel(canvas, m, centre(minC), centre(minR)), (Rgb{0, 63, 252}));
    EXPECT_EQ(ModelPixel(canvas, m, centre(maxC), centre(maxR)), (Rgb{252, 63, 0}));
    // In the model drawing x = -500 is a grid line, so white here also shows that the map has no
    // grid.
    EXPECT_EQ(ModelPixel(canvas, m, -500, 500), PaletteColor(15));  // white around the map
}

TEST_F(ImageDrawingTest, HandSetStressesGiveTheirBands) {
    m.cellState.fill(cell::kDesign);
    m.cellState(3, 10) = cell::kEmpty;
    for (int c = 1; c <= m.colCount; ++c) {
        m.cellStress(1, c) = 15.0 * (c - 1) / 9;  // 0 .. 15 along the bottom row
    }
    // The value lies far above the top of the range, so it would show as a coloured cell if the
    // map looked at stresses without looking at the state.
    m.cellStress(3, 10) = 99;  // an empty cell: not drawn
    ASSERT_FALSE(DrawStressMap(m, canvas, colorBar, 15, 0, m.cellStress).has_value());
    EXPECT_EQ(ModelPixel(canvas, m, 50, 50), (Rgb{0, 63, 252}));
    EXPECT_EQ(ModelPixel(canvas, m, 950, 50), (Rgb{252, 63, 0}));
    EXPECT_EQ(ModelPixel(canvas, m, 950, 250), PaletteColor(15));
    // 15 * 4 / 9 = 6.67 lies above level(6) = 6 and at or below level(7) = 7: colour 8
    EXPECT_EQ(ModelPixel(canvas, m, 450, 50), (Rgb{0, 252, 63}));
}

// A held strip along the bottom and a block that meets it at one corner node only: the block
// is crossed out in black on both maps, nothing else is, and without loose cells the maps
// have no black pixel at all.
class LooseCellMarksTest : public ImageDrawingTest {
  protected:
    // Strip cell (1, 4) and block cell (2, 5) share the node at (400, 100) and nothing else. Node
    // 1, fixed in both directions, is enough for the strip to count as held, so the two cells of
    // the block are the ones reported.
    void SetUp() override {
        for (int c = 1; c <= 4; ++c) {
            m.cellState(1, c) = cell::kDesign;
        }
        m.cellState(2, 5) = cell::kDesign;
        m.cellState(3, 5) = cell::kNonDesign;
        m.nodeFix(1, 1) = 1;
        m.nodeFix(1, 2) = 1;
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellStress(1, c) = c;
            m.cellStress(2, c) = 2;
            m.cellStress(3, c) = 3;
        }
        const UnheldCells unheld = FindUnheldCells(m);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no map is drawn from
        // wrong flags.
        ASSERT_EQ(unheld.count, 2);
        m.cellUnheld = unheld.flags;
    }
    int BlackPixels() const {
        int count = 0;
        for (int v = 0; v < canvas.image().height(); ++v) {
            for (int u = 0; u < canvas.image().width(); ++u) {
                count += PixelAt(canvas, u, v) == kUnheldMarkColor ? 1 : 0;
            }
        }
        return count;
    }
    void ExpectMarksOnTheBlockOnly() {
        // The strokes of the cross meet at the centre of a cell. The point (420, 150) is 30 mm to
        // the left of it, between the strokes, where the fill must stay visible.
        EXPECT_EQ(ModelPixel(canvas, m, 450, 150), kUnheldMarkColor);  // centres of the block
        EXPECT_EQ(ModelPixel(canvas, m, 450, 250), kUnheldMarkColor);
        EXPECT_NE(ModelPixel(canvas, m, 420, 150), kUnheldMarkColor);  // its colour shows
        EXPECT_NE(ModelPixel(canvas, m, 350, 50), kUnheldMarkColor);   // held cells
        EXPECT_NE(ModelPixel(canvas, m, 50, 50), kUnheldMarkColor);
    }
};

TEST_F(LooseCellMarksTest, StressMapCrossesOutTheLooseBlock) {
    ASSERT_FALSE(DrawStressMap(m, canvas, colorBar, 4, 1, m.cellStress).has_value());
    ExpectMarksOnTheBlockOnly();
    // The second map goes onto the same canvas, so a count of zero also shows that a map paints
    // over the marks of the one before.
    m.cellUnheld.fill(kFalse);
    ASSERT_FALSE(DrawStressMap(m, canvas, colorBar, 4, 1, m.cellStress).has_value());
    EXPECT_EQ(BlackPixels(), 0);
}

TEST_F(LooseCellMarksTest, PotentialMapCrossesOutTheLooseBlock) {
    ASSERT_FALSE(DrawNeuronMap(m, canvas, colorBar, m.cellPotential).has_value());
    ExpectMarksOnTheBlockOnly();
    m.cellUnheld.fill(kFalse);
    ASSERT_FALSE(DrawNeuronMap(m, canvas, colorBar, m.cellPotential).has_value());
    EXPECT_EQ(BlackPixels(), 0);
}

// Flags of cells that were emptied after the analysis mark nothing; a table of another
// domain's shape marks nothing either.
TEST_F(LooseCellMarksTest, StaleFlagsMarkNothing) {
    // The flags of both cells are still set, so the state has to be checked along with the flag.
    m.cellState(2, 5) = cell::kEmpty;
    m.cellState(3, 5) = cell::kEmpty;
    ASSERT_FALSE(DrawStressMap(m, canvas, colorBar, 4, 1, m.cellStress).has_value());
    EXPECT_EQ(BlackPixels(), 0);
    m.cellState(2, 5) = cell::kDesign;
    // The model has 3 rows and 10 columns. Cell (2, 5) lies inside this 5 by 5 table with its flag
    // set, so checking the index alone would mark it; the shape of the table has to match the
    // domain.
    m.cellUnheld.resize(1, 5, 1, 5);
    m.cellUnheld.fill(kTrue);
    ASSERT_FALSE(DrawStressMap(m, canvas, colorBar, 4, 1, m.cellStress).has_value());
    EXPECT_EQ(BlackPixels(), 0);
}

}  // namespace
}  // namespace vost
