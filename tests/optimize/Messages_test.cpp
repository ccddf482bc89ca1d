// Every refusal and failure message of the FEA command, the optimisation step and the
// history recording, reached as the window reaches them, with its title and whole text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "fea/ActiveMesh.h"
#include "model/DomainSetup.h"
#include "optimize/HistoryFile.h"
#include "optimize/OptimizationStep.h"

namespace vost {
namespace {

namespace fs = std::filesystem;

// Four design cells of 50 mm in a row, clamped on the left, pulled down on the right.
ModelState Beam() {
    ModelState m;
    m.elementSize = 50;
    // GenerateMesh returns a message when it refuses, so false means the mesh exists. 200 by 50 at
    // an element size of 50 gives one row of four cells and two rows of five nodes: 1 to 5 below,
    // 6 to 10 above.
    EXPECT_FALSE(GenerateMesh(m, 200, 50));
    for (int c = 1; c <= 4; ++c)
        m.cellState(1, c) = cell::kDesign;
    // Nodes 1 and 6 are the left ends of the two node rows. Fixing both directions of both leaves
    // no rigid body motion, so a case that fails does so for the one thing it changes.
    m.nodeFix(1, 1) = m.nodeFix(1, 2) = m.nodeFix(6, 1) = m.nodeFix(6, 2) = 1;
    m.nodeLoad(10, 2) = -100;
    // Must follow the cell states, because a node is active only through the cells that use it.
    ActivateNodes(m);
    return m;
}

// A beam after a completed FEA command, ready for steps.
ModelState Analysed() {
    // The command also puts the potentials of the present cells at 10 and the step counter at 0.
    // The step cases below start from these values.
    ModelState m = Beam();
    EXPECT_TRUE(RunAnalysisCommand(m).completed());
    return m;
}

// Takes the model by value and gives the step a history that was never opened. Recording is off in
// these models, so the closed file plays no part in the message.
std::optional<Message> Step(ModelState m) {
    HistoryFile history;
    return RunOptimizationStep(m, history).message();
}

std::optional<Message> Command(ModelState m) {
    return RunAnalysisCommand(m).message();
}

struct MessageCase {
    const char* name;
    // A function instead of a ready message, so that the model is built and analysed inside the
    // running test. The expectations in Beam and Analysed then count for that test.
    std::function<std::optional<Message>()> run;
    std::string text;
};

// Found by GoogleTest through the namespace of the type. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, ShowsTheWarningWithItsText) {
    const auto message = GetParam().run();
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->title, "警告");
    EXPECT_EQ(message->text, GetParam().text);
}

// Shared by two cases that reach the same state by different ways: a command on a mesh without
// material, and a step whose rule has just removed the last cell.
const std::string kNoEquations =
    "解析できません。材料のある要素に、拘束されていない節点方向がありません。"
    "要素を追加するか、拘束を見直してください。";

INSTANTIATE_TEST_SUITE_P(
    Optimisation, MessageTest,
    ::testing::Values(
        MessageCase{"CommandWithoutMaterial",
                    [] {
                        ModelState m = Beam();
                        // The load and the fixed nodes stay set, but no element is left to carry
                        // them. The missing equations are what gets reported, not the load.
                        m.cellState.fill(cell::kEmpty);
                        ActivateNodes(m);
                        return Command(m);
                    },
                    kNoEquations},
        MessageCase{"CommandWithoutLoad",
                    [] {
                        ModelState m = Beam();
                        // The supports and the material stay, so there are free directions to
                        // solve for and only the load check can refuse.
                        m.nodeLoad.fill(0);
                        return Command(m);
                    },
                    "解析できません。拘束されていない節点方向に荷重がありません。"
                    "材料のある要素の節点に荷重を設定してください。"},
        MessageCase{
            "CommandWithPoissonRatioOne",
            [] {
                ModelState m = Beam();
                // The bound itself is excluded, so exactly 1 must already be refused.
                m.poissonRatio = 1;
                return Command(m);
            },
            "解析できません。材料定数が使えない値です。"
            "ヤング率と板厚は正の値、ポアソン比は-1より大きく1より小さい値にしてください。"},
        MessageCase{"CommandWithLambdaZero",
                    [] {
                        ModelState m = Beam();
                        // Zero is the excluded lower end of the range. The text shows the value as
                        // a plain 0, without decimals.
                        m.lambda = 0;
                        return Command(m);
                    },
                    "忘却係数 Lambda は 0 より大きく 1 以下の値にしてください (現在の値: 0)。\n"
                    "最適化パラメータを見直してください。"},
        MessageCase{"StepWithLambdaAboveOne",
                    [] {
                        ModelState m = Analysed();
                        // 1.5 is exact in single precision, so the text can show it without
                        // rounding digits. The analysis has to come first with a valid lambda, as
                        // the command would refuse this one too.
                        m.lambda = 1.5F;
                        return Step(m);
                    },
                    "忘却係数 Lambda は 0 より大きく 1 以下の値にしてください (現在の値: 1.5)。\n"
                    "最適化パラメータを見直してください。"},
        MessageCase{"StepAtTheCounterLimit",
                    [] {
                        ModelState m = Analysed();
                        // A step takes the counter as its number and then raises it. 32766 is thus
                        // the last step that can run, and at 32767 the next increment would leave
                        // the 16-bit range.
                        m.stepCount = 32767;
                        return Step(m);
                    },
                    "最適化のステップ数が上限の32767に達しました。\n"
                    "続けるには解析 (FEA) をやり直してください。"},
        MessageCase{"StepOnPotentialsOffTheGrid",
                    [] {
                        ModelState m = Analysed();
                        // Leaves bounds for a single cell while the grid has four. The rule throws
                        // on such arrays, and the step has to turn that into a message for the
                        // window.
                        m.cellPotential.resize(1, 1, 1, 1);
                        return Step(m);
                    },
                    "モデルの配列が壊れています。\nモデルを再検討してください。"},
        MessageCase{"StepThatSwitchesEveryCellOff",
                    [] {
                        ModelState m = Analysed();
                        // With the default lambda 0.05 a potential gains at most 5 x 0.1 in a step
                        // and loses 5 %, which balances at 0.5 / 0.05 = 10. No cell can reach 11,
                        // so the rule empties the mesh and the analysis after it finds no
                        // equations.
                        m.epsilon = 11;  // above the saturation potential
                        return Step(m);
                    },
                    kNoEquations},
        MessageCase{"SecondRecordHistory",
                    [] {
                        ModelState m = Analysed();
                        HistoryFile history;
                        // The process number keeps test processes that run at the same time out of
                        // each other's folder.
                        const fs::path folder = fs::temp_directory_path() /
                                                ("vost-messages-" + std::to_string(::getpid()));
                        fs::create_directories(folder);
                        EXPECT_FALSE(StartRecording(m, history, folder));
                        // The first call left the file open, and that alone makes the second one
                        // refuse. The message is kept in a variable so that the file is closed and
                        // the folder deleted before the test checks it.
                        auto second = StartRecording(m, history, folder);
                        history.Close();
                        fs::remove_all(folder);
                        return second;
                    },
                    "すでに履歴を記録しています。"},
        MessageCase{"RecordHistoryIntoAMissingFolder",
                    [] {
                        ModelState m = Analysed();
                        HistoryFile history;
                        // The folder is not created on demand. The expected text names the whole
                        // path, with the fixed file name added to the folder.
                        return StartRecording(m, history, "/nonexistent/folder");
                    },
                    "履歴ファイルを作成できません。\n/nonexistent/folder/History.tmp"}),
    [](const auto& row) { return std::string(row.param.name); });

// A device that takes no data: the file opens, every write fails.
TEST(HistoryMessages, FullDiskStopsRecordingWithItsMessage) {
    // The device exists on Linux only, so other systems skip the test instead of failing it.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ModelState m = Analysed();
    HistoryFile history;
    // Starting a recording writes the heading and the line of the analysis at once. The full
    // device therefore has to show up in this call and not at the first step.
    const auto failure = StartRecordingFile(m, history, "/dev/full");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, "警告");
    EXPECT_EQ(failure->text, "履歴ファイルに書き込めません。\n/dev/full\n履歴の記録を中止します。");
    // After the failure the flag and the file must agree that nothing is being recorded. A flag
    // left on would make the next step report a closed file.
    EXPECT_EQ(m.historyOn, kFalse);
    EXPECT_FALSE(history.IsOpen());
}

TEST(HistoryMessages, StepWithRecordingOnButTheFileClosedReportsIt) {
    ModelState m = Analysed();
    m.historyOn = kTrue;
    HistoryFile history;
    // The failed history line does not undo the step. It comes back in historyFailure, apart from
    // the outcome of the analysis.
    const StepOutcome outcome = RunOptimizationStep(m, history);
    ASSERT_TRUE(outcome.completed());
    ASSERT_TRUE(outcome.historyFailure.has_value());
    EXPECT_EQ(outcome.historyFailure->title, "警告");
    const std::string& text = outcome.historyFailure->text;
    // Searching backwards from position 0 can match only at the start, so this tests the first
    // line. With the check of the ending below, the text between the two stays free.
    EXPECT_EQ(text.rfind("履歴ファイルが開いていません。\n", 0), 0u) << text;
    EXPECT_TRUE(text.ends_with("\n履歴の記録を中止します。")) << text;
    EXPECT_EQ(m.historyOn, kFalse);
}

}  // namespace
}  // namespace vost
