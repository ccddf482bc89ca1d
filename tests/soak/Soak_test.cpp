// The long run: 10 000 optimisation steps on the cantilever example while recording the
// history. Memory must not creep (the peak resident set after step 100 and after the last
// step within 1 MB), every step must complete, and the history file must hold the header,
// the start line and one line per step, numbered without a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fea/ActiveMesh.h"
#include "model/ModelFile.h"
#include "model/NumberText.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

constexpr int kSteps = 10000;
constexpr long kAllowedGrowthKb = 1024;

// Peak resident set size of this process (VmHWM), in kB; -1 where /proc is missing.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(Soak, TenThousandStepsKeepMemoryFlatAndTheHistoryComplete) {
    const auto folder = std::filesystem::temp_directory_path() / "vost-soak";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    ModelState model;
    const auto refused = ReadModelFile(model, VOST_EXAMPLES "/cantilever.model");
    ASSERT_FALSE(refused) << refused->text;
    ActivateNodes(model);  // the redraw after opening the file
    const auto analysis = RunAnalysisCommand(model);
    ASSERT_TRUE(analysis.completed()) << analysis.message()->text;

    HistoryFile history;
    const auto notRecording = StartRecording(model, history, folder);
    ASSERT_FALSE(notRecording) << notRecording->text;

    long peakAfter100 = -1;
    for (int step = 0; step < kSteps; ++step) {
        const StepOutcome outcome = RunOptimizationStep(model, history);
        ASSERT_TRUE(outcome.completed())
            << "step " << step << ": " << (outcome.message() ? outcome.message()->text : "");
        ASSERT_FALSE(outcome.historyFailure) << outcome.historyFailure->text;
        ASSERT_EQ(outcome.step, step);
        if (step + 1 == 100) {
            peakAfter100 = PeakResidentKb();
        }
    }
    const long peakAtEnd = PeakResidentKb();
    std::printf("peak resident set %ld kB after step 100, %ld kB after step %d\n", peakAfter100,
                peakAtEnd, kSteps);
    EXPECT_EQ(model.stepCount, kSteps);
    if (peakAfter100 >= 0) {
        EXPECT_LE(peakAtEnd - peakAfter100, kAllowedGrowthKb)
            << "peak resident set " << peakAfter100 << " kB after step 100, " << peakAtEnd
            << " kB after step " << kSteps;
    }
    const Double lastMax = model.stressMax, lastAvg = model.stressAvg, lastMin = model.stressMin;
    StopRecording(model, history);

    std::ifstream in(folder / kHistoryFileName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSteps + 2));
    EXPECT_EQ(lines[0], kHistoryHeader);
    // The start line and the first step's line both carry 0, then 1, 2, ...
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const int expected = k == 1 ? 0 : static_cast<int>(k) - 2;
        std::vector<std::string> fields;
        std::stringstream s(lines[k]);
        for (std::string field; std::getline(s, field, ',');)
            fields.push_back(field);
        ASSERT_EQ(fields.size(), 4u) << "line " << k << ": " << lines[k];
        ASSERT_EQ(fields[0], std::to_string(expected)) << "line " << k;
    }
    std::vector<double> last;
    std::stringstream s(lines.back());
    for (std::string field; std::getline(s, field, ',');)
        last.push_back(NumericValue(field));
    EXPECT_NEAR(last[1], lastMax, 1e-13 * lastMax);
    EXPECT_NEAR(last[2], lastAvg, 1e-13 * lastMax);
    EXPECT_NEAR(last[3], lastMin, 1e-13 * lastMax);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vost
