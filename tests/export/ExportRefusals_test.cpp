// Every writer refuses a model without results and a damaged one, and then writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"
#include "export/DxfFile.h"
#include "export/ExportChecks.h"
#include "export/PatternModels.h"
#include "export/SvgOutline.h"
#include "export/VtuFile.h"

namespace vost {
namespace {

using Writer = std::optional<Message> (*)(const ModelState&, bool, const std::string&);

// The name becomes the suffix of the test's name; the function pointer lets one test body run for
// each of the writers.
struct WriterCase {
    const char* name;
    Writer write;
};

// Each test gets a fresh folder, so an empty folder afterwards proves that the writer left no
// file, not even a partial or temporary one.
class ExportRefusalTest : public ::testing::TestWithParam<WriterCase> {
  protected:
    void SetUp() override { dir_ = testing::FreshTestDirectory("vost-export"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path() const { return (dir_ / "out").string(); }
    std::filesystem::path dir_;
};

TEST_P(ExportRefusalTest, WithoutResultsNothingIsWritten) {
    // The model is whole here. The false flag alone says that there are no results, so the refusal
    // must be the no-results message and not the one for damage.
    const auto failure = GetParam().write(testing::PatternModel({"##"}), false, Path());
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, NoResultsMessage());
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_P(ExportRefusalTest, ArraysThatDoNotFitTheCountsAreRefused) {
    ModelState m = testing::PatternModel({"##", "##"});
    // rowCount stays 2 while cellState now covers row 1 alone, so a writer that trusted the counts
    // would read past the array.
    m.cellState.resize(1, 1, 1, 2);  // a row short
    const auto failure = GetParam().write(m, true, Path());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, kWarningTitle);
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_P(ExportRefusalTest, FolderThatIsMissingLeavesNothing) {
    // The parent folder does not exist, and the writer must report that instead of creating it.
    const std::string path = (dir_ / "missing" / "out").string();
    const auto failure = GetParam().write(testing::PatternModel({"#"}), true, path);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, kWarningTitle);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Writers, ExportRefusalTest,
                         ::testing::Values(WriterCase{"Vtu", &WriteVtu},
                                           WriterCase{"Dxf", &WriteDxf},
                                           WriterCase{"SvgOutline", &WriteSvgOutline}),
                         [](const auto& row) { return std::string(row.param.name); });

// The grid's corners come from elementNode, which a damaged model may break.
TEST(VtuRefusal, NodeNumbersOutsideTheMeshAreRefused) {
    ModelState m = testing::PatternModel({"##"});
    // Two cells in a row have 3 x 2 = 6 nodes, so 999 names none of them. The arrays keep their
    // right sizes, which means that comparing sizes with the counts cannot find this damage; the
    // node numbers themselves have to be checked.
    m.elementNode(2, 3) = 999;
    const auto failure = WriteVtu(m, true, "never-written.vtu");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, kWarningTitle);
    EXPECT_FALSE(std::filesystem::exists("never-written.vtu"));
}

}  // namespace
}  // namespace vost
