/*
 * Runs single edits on a fresh grid of 6 by 3 cells and checks their contract: an edit either
 * changes the model and returns nothing, or returns a message and leaves the model as it was.
 * SixByThree builds the grid, the case table supplies the edit and the expected verdict, and one
 * parameterised test compares the model with a copy taken beforehand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "model/CellEditing.h"
#include "model/DomainSetup.h"
#include "model/SupportsAndLoads.h"

namespace vost {
namespace {

// Domain x 0..600, y 0..300 with 100 mm cells: 6 columns, 3 rows, 28 nodes.
ModelState SixByThree() {
    ModelState m;
    EXPECT_FALSE(SetDomainCorners(m, {0, 0}, {6, 3}).has_value());
    return m;
}

// The edits by index that the clicks and the Python module share.
struct IndexEditCase {
    const char* name;
    std::function<std::optional<Message>(ModelState&)> edit;
    bool accepted;
};

class IndexEditTest : public ::testing::TestWithParam<IndexEditCase> {};

TEST_P(IndexEditTest, WritesInsideTheGridAndRefusesOutsideWithNothingChanged) {
    ModelState m = SixByThree();
    // A refused edit must not have written a part first; the copy lets the comparison below show
    // that.
    const ModelState before = m;
    const auto refusal = GetParam().edit(m);
    EXPECT_EQ(!refusal.has_value(), GetParam().accepted);
    if (refusal) {
        EXPECT_EQ(refusal->title, "警告");
        EXPECT_TRUE(m == before);
    } else {
        EXPECT_FALSE(m == before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, IndexEditTest,
    ::testing::Values(IndexEditCase{"WholeGridCornersReversed",
                                    [](ModelState& m) {
                                        // Rows run from 1 to 3 and columns from 1 to 6; the larger
                                        // corner comes first here, and that order must be accepted
                                        // too.
                                        return SetCellRectangle(m, {3, 6, 1, 1}, cell::kDesign);
                                    },
                                    true},
                      IndexEditCase{"RowZero",
                                    [](ModelState& m) {
                                        // Cells count from 1, so row 0 is outside even though the
                                        // opposite corner is inside.
                                        return SetCellRectangle(m, {0, 1, 2, 2}, cell::kDesign);
                                    },
                                    false},
                      IndexEditCase{"ColumnPastTheGrid",
                                    [](ModelState& m) {
                                        return SetCellRectangle(m, {1, 1, 1, 7}, cell::kDesign);
                                    },
                                    false},
                      IndexEditCase{"SupportOnTheLastNode",
                                    [](ModelState& m) {
                                        // 6 by 3 cells have 7 * 4 = 28 nodes, so 28 is the last
                                        // one accepted and 29 is refused below.
                                        return SetNodeSupport(m, 28, Support{1, 1});
                                    },
                                    true},
                      IndexEditCase{"SupportOnNodeZero",
                                    [](ModelState& m) {
                                        return SetNodeSupport(m, 0, Support{1, 1});
                                    },
                                    false},
                      IndexEditCase{"LoadPastTheLastNode",
                                    [](ModelState& m) { return SetNodeLoad(m, 29, 0, -100); },
                                    false},
                      IndexEditCase{"DomainOnOneGridLine",
                                    [](ModelState& m) {
                                        // Both corners have x = 2, so the domain would have no
                                        // width; the existing one must stay.
                                        return SetDomainCorners(m, {2, 0}, {2, 3});
                                    },
                                    false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vost
