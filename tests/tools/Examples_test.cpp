/*
 * Builds each example model in code and compares its formatted text with the committed file, then
 * reads that file back and compares cell states and node loads with the built model. The suite
 * takes its cases from examples::Files(), so a model listed there is covered here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ExampleModels.h"
#include "TestFiles.h"
#include "model/ModelFile.h"

namespace vost {
namespace {

using testing::Slurp;

class ExampleTest : public ::testing::TestWithParam<examples::Example> {};

TEST_P(ExampleTest, CommittedFileIsWhatTheBuilderSavesAndReadsBack) {
    const std::string path = std::string(VOST_EXAMPLES) + "/" + GetParam().file;
    const ModelState built = GetParam().build();
    // Any value counts, even an empty one. Writing comes first, so the checks below run against
    // the fresh file.
    if (std::getenv("VOST_WRITE_EXAMPLES") != nullptr) {
        ASSERT_FALSE(WriteModelFile(built, path).has_value());
    }
    std::string text;
    ASSERT_FALSE(FormatModelFile(built, text).has_value());
    // Compared whole: a printed difference of the large example's 20 MB would take minutes.
    EXPECT_TRUE(Slurp(path) == text) << path << " differs from its builder";

    ModelState read;
    ASSERT_FALSE(ReadModelFile(read, path).has_value());
    EXPECT_EQ(read.cellState, built.cellState);
    EXPECT_EQ(read.nodeLoad, built.nodeLoad);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(examples::Files()),
                         [](const auto& row) { return examples::TestName(row.param); });

}  // namespace
}  // namespace vost
