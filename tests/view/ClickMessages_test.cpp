// Every refusal and failure message of the canvas clicks, with its title and its whole text:
// domain setup, cell and node picks (also on a damaged model).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "MessageCases.h"
#include "view/CellClicks.h"
#include "view/DomainClicks.h"
#include "view/NodeClicks.h"

namespace vost {
namespace {

// The click tests outside the domain expect these two texts whole: the four cell actions share the
// first, FreedomSet and LoadSet the second.
constexpr const char* kCellRefused = "選ばれた要素は設計領域にありません。";
constexpr const char* kNodeRefused = "選ばれた節点は設計領域にありません。";
// First line of each setup refusal. It ends in a newline because the reason follows on the next
// line.
constexpr const char* kSetup = "設計領域を作成できません。\n";

// A 6 x 3 domain of 100 mm at the origin, all design cells.
ModelState Domain() {
    ModelState m;
    m.mouseMode = mode::kDesignDomain;
    // The first click sets one corner and the second builds the mesh, so the order of the two
    // calls matters.
    DesignDomainSet(m, 0, 0);
    EXPECT_FALSE(DesignDomainSet(m, 600, 300).message);
    // Building the mesh leaves clickStage at 2. It goes back to 0 so that the pick under test
    // starts as a first click.
    m.clickStage = 0;
    for (int r = 1; r <= m.rowCount; ++r)
        for (int c = 1; c <= m.colCount; ++c)
            m.cellState(r, c) = cell::kDesign;
    return m;
}

// Makes both corner clicks on a fresh model and returns the message of the second, where the mesh
// is refused. With elementSize 1 the coordinates count grid lines directly.
std::optional<Message> SetUp(Single elementSize, Single x1, Single y1, Single x2, Single y2) {
    ModelState m;
    m.elementSize = elementSize;
    m.mouseMode = mode::kDesignDomain;
    DesignDomainSet(m, x1, y1);
    return DesignDomainSet(m, x2, y2).message;
}

using Pick = ClickResult (*)(ModelState&, Single, Single);

std::optional<Message> PickOutside(Pick pick) {
    ModelState m = Domain();
    m.mouseMode = mode::kFixXY;
    // x = 700 is past the right edge at 600 while y = 50 is inside, so x alone puts the click
    // outside.
    return pick(m, 700, 50).message;
}

// The cell arrays of a damaged model are smaller than its counts say.
std::optional<Message> PickOnDamagedModel(Pick pick) {
    // The counts still say 3 rows and 6 columns after the resize. The click at (50, 50) falls in
    // cell (1, 1), which still exists; (550, 250) falls in cell (3, 6), inside the domain but
    // outside the array.
    ModelState m = Domain();
    m.cellState.resize(1, 1, 1, 1);
    pick(m, 50, 50);
    return pick(m, 550, 250).message;
}

using testing::MessageCase;

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, ShowsItsTitleAndText) {
    testing::ExpectTitleAndText(GetParam());
}

// 2048 x 513 is 1050624 cells, 2048 over the limit. The 40000 x 10 domain has only 400000, so
// there the distance of the corner decides. On a damaged model RemoveElements reports the array
// range, where the other two actions refuse the cell.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MessageTest,
    ::testing::Values(
        MessageCase{"SetupWithoutColumns", [] { return SetUp(100, 300, 0, 300, 500); }, "警告",
                    std::string(kSetup) +
                        "二つの角が同じ格子線の上にあります。行と列が少なくとも一つずつ必要です。"},
        MessageCase{"SetupWithTooManyCells", [] { return SetUp(1, 0, 0, 2048, 513); }, "警告",
                    std::string(kSetup) +
                        "セル数が1048576を超えます。設計領域は1048576セル (1024 × 1024) "
                        "までにしてください。"},
        MessageCase{"SetupCornerTooFarOut", [] { return SetUp(1, 0, 0, 40000, 10); }, "警告",
                    std::string(kSetup) + "角が原点から32767格子以上離れています。"},
        MessageCase{"AddDesignOutside", [] { return PickOutside(AddDesignElements); }, "警告",
                    kCellRefused},
        MessageCase{"AddNonDesignOutside", [] { return PickOutside(AddNonDesignElements); }, "警告",
                    kCellRefused},
        MessageCase{"RemoveOutside", [] { return PickOutside(RemoveElements); }, "警告",
                    kCellRefused},
        MessageCase{"DeleteDomainOutside", [] { return PickOutside(DeleteDesignDomain); }, "警告",
                    kCellRefused},
        MessageCase{"AddDesignOnDamagedModel", [] { return PickOnDamagedModel(AddDesignElements); },
                    "警告", kCellRefused},
        MessageCase{"DeleteDomainOnDamagedModel",
                    [] { return PickOnDamagedModel(DeleteDesignDomain); }, "警告", kCellRefused},
        MessageCase{"RemoveOnDamagedModel", [] { return PickOnDamagedModel(RemoveElements); },
                    "警告", "配列の範囲外を参照しました。\nモデルを再検討してください。"},
        MessageCase{"SupportOutside", [] { return PickOutside(FreedomSet); }, "警告", kNodeRefused},
        MessageCase{"LoadOutside", [] { return PickOutside(LoadSet); }, "警告", kNodeRefused}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vost
