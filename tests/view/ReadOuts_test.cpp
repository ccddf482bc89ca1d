/*
 * Checks which node or cell a click picks, how its values are written, and when the click is
 * refused with a warning. The calls take a const model and return a ClickResult, so a test builds
 * the numbered model, alters it if needed, and compares the returned text. Clicks snap to the
 * nearest grid line for nodes and to the containing grid square for cells. One parameterised suite
 * covers ordinary clicks, a second covers models whose element size, edges or arrays no longer fit
 * the mesh, and the single tests cover number forms and index rounding.
 */
#include "view/ReadOuts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/DomainSetup.h"

namespace vost {
namespace {

const char* const kNodeRefusal = "選ばれた節点は設計領域にありません。";
const char* const kCellRefusal = "選ばれた要素は設計領域にありません。";

// Domain x -300..300, y -100..200 with 100 mm cells: 6 columns, 3 rows, 7 nodes a row. Each
// node's x load and displacement is its number, each cell's stress and potential 10 r + c,
// so a read-out text tells which node or cell was picked.
ModelState ReadOutModel() {
    ModelState m;
    m.domainXMin = -300;
    m.domainYMin = -100;
    // The minimum corner must be set before this call, which takes only the opposite corner. 600
    // mm by 300 mm at the default element size gives 6 x 3 cells and 7 x 4 = 28 nodes. EXPECT is
    // used because gtest's ASSERT macros cannot return from a function that yields a value.
    EXPECT_FALSE(GenerateMesh(m, 300, 200).has_value());
    for (int n = 1; n <= m.nodeCount; ++n) {
        m.nodeLoad(n, 1) = n;
        m.nodeDisp(n, 1) = n;
    }
    for (int r = 1; r <= m.rowCount; ++r) {
        for (int c = 1; c <= m.colCount; ++c) {
            m.cellStress(r, c) = 10 * r + c;
            m.cellPotential(r, c) = 10 * r + c;
        }
    }
    return m;
}

using ReadOut = std::function<ClickResult(const ModelState&, Single, Single)>;

struct ClickCase {
    // Becomes the end of the gtest test name, so it must be unique within the suite and a valid
    // identifier part, without spaces.
    const char* name;
    ReadOut readOut;
    Single x, y;
    std::string text;               // the read-out, when it is not refused
    // Null marks a click that must give a read-out; the test chooses its branch by this field and
    // not by an empty text.
    const char* refusal = nullptr;  // the refusal text
};

class ReadOutTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ReadOutTest, ShowsTheValueOrRefuses) {
    const ModelState m = ReadOutModel();
    const ClickCase& c = GetParam();
    const ClickResult result = c.readOut(m, c.x, c.y);
    EXPECT_FALSE(result.redraw);
    if (c.refusal == nullptr) {
        EXPECT_FALSE(result.message.has_value());
        // ASSERT stops the test here when there is no value, because the next line dereferences
        // the optional.
        ASSERT_TRUE(result.readout.has_value());
        EXPECT_EQ(*result.readout, c.text);
    } else {
        EXPECT_FALSE(result.readout.has_value());
        ASSERT_TRUE(result.message.has_value());
        EXPECT_EQ(result.message->title, "警告");
        EXPECT_EQ(result.message->text, c.refusal);
    }
}

// A click expected to show the load of one node. The model sets only the x load, so the y part
// stays 0. Node numbers run along the rows: (150, 0) snaps to column 6 of row 2, which is 7 * 1 +
// 6 = 13.
ClickCase Node(const char* name, Single x, Single y, int node) {
    return {name, loadValue, x, y, "Px = " + std::to_string(node) + "N  Py = 0N"};
}
ClickCase NodeRefused(const char* name, ReadOut f, Single x, Single y) {
    return {name, std::move(f), x, y, "", kNodeRefusal};
}
// Row comes before column, both in the arguments and in the text. The click (-1, 0) lies in row 2,
// column 3, so the text holds 2,3 and the stress 23.
ClickCase Cell(const char* name, Single x, Single y, int r, int c) {
    return {name, stressValue, x, y,
            std::to_string(r) + "," + std::to_string(c) +
                "   stress = " + std::to_string(10 * r + c) + "MPa"};
}
ClickCase CellRefused(const char* name, ReadOut f, Single x, Single y) {
    return {name, std::move(f), x, y, "", kCellRefusal};
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ReadOutTest,
    ::testing::Values(
        // nearest grid line: 149.9 -> 100, 150 -> 200, -150 -> -100, -150.1 -> -200
        Node("BelowHalfwayGoesDown", 149.9F, 0, 12), Node("HalfwayGoesUp", 150, 0, 13),
        Node("NegativeHalfwayGoesUp", -150, 0, 10), Node("BeyondNegativeHalf", -150.1F, 0, 9),
        Node("LowerLeftCorner", -300, -100, 1), Node("UpperRightBorderNode", 300, 200, 28),
        Node("NearTheTopBorder", 320, 249.9F, 28),
        NodeRefused("NodeLeftOfTheDomain", loadValue, -350.1F, 0),
        NodeRefused("NodeBelowTheDomain", dispValue, 0, -150.1F),
        NodeRefused("AboveTheDomain", loadValue, 0, 250),
        // containing grid square: -1 lies in the square from -100 to 0
        Cell("JustLeftOfZero", -1, 0, 2, 3), Cell("LowerLeftEdgeIsInside", -300, -100, 1, 1),
        Cell("UpperRightCell", 299.9F, 199.9F, 3, 6),
        CellRefused("RightBorderIsOutside", stressValue, 300, 0),
        CellRefused("TopBorderIsOutside", neuronValue, 0, 200),
        CellRefused("CellLeftOfTheDomain", stressValue, -300.1F, 0),
        CellRefused("CellBelowTheDomain", neuronValue, 0, -100.1F)),
    [](const ::testing::TestParamInfo<ClickCase>& row) { return row.param.name; });

TEST(ReadOutTexts, EachValueInItsGeneralForm) {
    ModelState m = ReadOutModel();
    const int n = 7 * 1 + 4;  // grid column 4, row 2: (0, 0)
    m.nodeLoad(n, 1) = 0;
    m.nodeDisp(n, 1) = 0.001;
    m.nodeDisp(n, 2) = -0.5;
    m.cellStress(2, 4) = 0.1;
    m.cellPotential(2, 4) = -2.5e-7;
    // An optional without a value is unequal to any text, so a refused click fails here without
    // being dereferenced.
    EXPECT_EQ(loadValue(m, 0, 0).readout, "Px = 0N  Py = 0N");
    EXPECT_EQ(dispValue(m, 0, 0).readout, "u = 0.001mm  v = -0.5mm");
    EXPECT_EQ(stressValue(m, 1, 1).readout, "2,4   stress = 0.1MPa");
    EXPECT_EQ(neuronValue(m, 1, 1).readout, "2,4   Potential = -2.5E-07");
}

TEST(ReadOutTexts, CellStateIsNotLookedAt) {
    ModelState m = ReadOutModel();
    // The point (-250, -50) lies in cell 1,1. Its potential keeps the model's 10 * 1 + 1 = 11, so
    // both read-outs must still answer for a removed cell.
    m.cellState(1, 1) = cell::kRemoved;
    m.cellStress(1, 1) = 0;
    EXPECT_EQ(stressValue(m, -250, -50).readout, "1,1   stress = 0MPa");
    EXPECT_EQ(neuronValue(m, -250, -50).readout, "1,1   Potential = 11");
}

// With the element size doubled after the setup the quotients are exactly 0.5: the index is
// round(0.5 + 1) = 2, not round(0.5) + 1 = 1.
TEST(ReadOutTexts, HalfStepIndexIsRoundedAfterAddingOne) {
    ModelState m = ReadOutModel();
    m.elementSize = 200;
    // With 200 mm squares, x = -90 lies in the one starting at -200, and (-200 + 300) / 200 = 0.5.
    // In y the square starts at 0, and (0 + 100) / 200 is 0.5 as well. Both indices are therefore
    // round(1.5) = 2.
    EXPECT_EQ(stressValue(m, -90, 10).readout, "2,2   stress = 22MPa");
    // The nearest 200 mm lines are x = -200 and y = 0, again 0.5 each way; the node is 7 * 1 + 2 =
    // 9, since the mesh still has 7 nodes a row.
    EXPECT_EQ(loadValue(m, -210, 10).readout, "Px = 9N  Py = 0N");  // column 2, row 2
}

struct StaleCase {
    const char* name;
    std::function<void(ModelState&)> stale;
    Single x, y;
};

class StaleModelTest : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleModelTest, PicksOutsideTheArraysAreRefused) {
    ModelState m = ReadOutModel();
    GetParam().stale(m);
    const Single x = GetParam().x;
    const Single y = GetParam().y;
    // The same click must be refused by the node calls and by the cell calls, so a case has to
    // lead outside both kinds of array.
    for (const auto& f : {loadValue, dispValue}) {
        const ClickResult r = f(m, x, y);
        ASSERT_TRUE(r.message.has_value());
        EXPECT_EQ(r.message->text, kNodeRefusal);
    }
    for (const auto& f : {stressValue, neuronValue}) {
        const ClickResult r = f(m, x, y);
        ASSERT_TRUE(r.message.has_value());
        EXPECT_EQ(r.message->text, kCellRefusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stale, StaleModelTest,
    ::testing::Values(
        // element size halved after the setup: grid indices run past the mesh
        StaleCase{"SmallerElementSize", [](ModelState& m) { m.elementSize = 50; }, 250, 150},
        // a setup abandoned after its first click moved the lower-left edge
        StaleCase{"MovedLowerLeftEdge",
                  [](ModelState& m) {
                      // Counted from -2000, the click's node column is (300 + 2000) / 100 + 1 =
                      // 24, far beyond the 7 that exist.
                      m.domainXMin = -2000;
                      m.domainYMin = -2000;
                  },
                  250, 150},
        // counts larger than the arrays
        StaleCase{"ArraysSmallerThanCounts",
                  [](ModelState& m) {
                      // The counts still allow this click, which picks node 28 and cell 3,6. Only
                      // a check against the bounds of the arrays themselves can refuse it, so all
                      // four arrays are shrunk.
                      m.nodeLoad.resize(0, 3, 1, 2);
                      m.nodeDisp.resize(0, 3, 1, 2);
                      m.cellStress.resize(0, 1, 0, 1);
                      m.cellPotential.resize(1, 1, 1, 1);
                  },
                  250, 150},
        StaleCase{"ZeroElementSize", [](ModelState& m) { m.elementSize = 0; }, 0, 0},
        StaleCase{"NoDomainYet", [](ModelState& m) { m = ModelState{}; }, 0, 0}),
    [](const ::testing::TestParamInfo<StaleCase>& row) { return row.param.name; });

}  // namespace
}  // namespace vost
