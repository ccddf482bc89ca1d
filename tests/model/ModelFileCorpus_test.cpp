// Replays the fuzz seed corpora in the normal suite with the fuzz targets' own checks, so
// that every committed seed (real models, damaged files, past failures) stays handled.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../../fuzz/ModelChecks.h"
#include "../../fuzz/ModelOps.h"
#include "../../fuzz/NumberChecks.h"
#include "TestFiles.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

std::vector<fs::path> CorpusFiles(const char* name) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(VOST_TEST_DATA) / "corpus" / name)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    return files;
}

TEST(Corpus, EveryModelFileSeedIsReadOrRefusedCleanlyAndAnalysedSafely) {
    const auto files = CorpusFiles("ModelFile");
    ASSERT_GE(files.size(), 10u);
    int accepted = 0;
    for (const auto& file : files) {
        const std::string text = Slurp(file);
        EXPECT_EQ(checks::CheckModelFileText(text), "") << file.filename();
        ModelState model;
        accepted += !ParseModelFile(model, text, file.string());
    }
    // The real models among the seeds must still read.
    EXPECT_GE(accepted, 5);
}

TEST(Corpus, EveryNumberTextSeedPassesTheNumberChecks) {
    const auto files = CorpusFiles("NumberText");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        EXPECT_EQ(checks::CheckNumberText(Slurp(file)), "") << file.filename();
    }
}

TEST(Corpus, EveryOperationSequenceSeedRunsWithoutAFault) {
    const auto files = CorpusFiles("ModelOps");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string bytes = Slurp(file);
        checks::OpsReport report;
        EXPECT_EQ(checks::RunOperations(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size(), &report),
                  "")
            << file.filename();
        if (file.filename() == "cantilever-run.bin") {
            // The seed that leads the fuzzer into the analysis and the optimisation.
            EXPECT_EQ(report.meshes, 1);
            EXPECT_EQ(report.analyses, 1);
            EXPECT_EQ(report.steps, 3);
        }
    }
}

}  // namespace
}  // namespace vost
