/*
 * Checks the recording of step values in History.tmp: a start writes the header and the model's
 * current values, further lines follow, and a stop closes the file. The model's historyOn flag and
 * the open state of the file have to change together, so the tests look at both after a start, a
 * failed start and a stop.
 */
#include "optimize/HistoryFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"

namespace vost {
namespace {

namespace fs = std::filesystem;
using testing::Slurp;

class HistoryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testing::FreshTestDirectory("vost-history");
        // These values return in the expected lines as 3,123.456,0.5,-1E-20, which covers a plain
        // number, a fraction and an exponent.
        model_.stepCount = 3;
        model_.stressMax = 123.456;
        model_.stressAvg = 0.5;
        model_.stressMin = -1e-20;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    ModelState model_;
    HistoryFile history_;
};

TEST_F(HistoryFileTest, StartWritesTheHeaderAndTheCurrentValuesFlushedAtOnce) {
    ASSERT_FALSE(StartRecording(model_, history_, dir_).has_value());
    EXPECT_EQ(model_.historyOn, kTrue);
    EXPECT_TRUE(history_.IsOpen());
    // Read while the file is still open: every line is on disk already.
    EXPECT_EQ(Slurp(dir_ / "History.tmp"), "Iteration, Max, Avg, Min\r\n3,123.456,0.5,-1E-20\r\n");
}

TEST_F(HistoryFileTest, SecondStartIsRefusedAndWritesNothing) {
    ASSERT_FALSE(StartRecording(model_, history_, dir_).has_value());
    const auto refusal = StartRecording(model_, history_, dir_);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, Warning("すでに履歴を記録しています。"));
    // A start truncates the file, so the refusal has to come before the file is opened again.
    EXPECT_EQ(Slurp(dir_ / "History.tmp"), "Iteration, Max, Avg, Min\r\n3,123.456,0.5,-1E-20\r\n");
}

TEST_F(HistoryFileTest, FileThatCannotBeCreatedLeavesRecordingOff) {
    // The folder does not exist and is not created for the caller, so opening fails. The flag must
    // then stay off, or the model would claim a recording that has no file.
    const auto failure = StartRecording(model_, history_, dir_ / "no such folder");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->title, kWarningTitle);
    EXPECT_NE(failure->text.find("History.tmp"), std::string::npos);
    EXPECT_EQ(model_.historyOn, kFalse);
    EXPECT_FALSE(history_.IsOpen());
}

TEST_F(HistoryFileTest, StoppingClosesAndANewStartTruncates) {
    ASSERT_FALSE(StartRecording(model_, history_, dir_).has_value());
    ASSERT_FALSE(history_.WriteLine(4, 1, 2, 3).has_value());
    StopRecording(model_, history_);
    EXPECT_EQ(model_.historyOn, kFalse);
    EXPECT_FALSE(history_.IsOpen());
    EXPECT_TRUE(history_.WriteLine(5, 1, 2, 3).has_value());  // closed: refused, not lost silently

    model_.stepCount = 0;
    ASSERT_FALSE(StartRecording(model_, history_, dir_).has_value());
    // The line for step 4 and the earlier header are gone, so the second start replaced the file
    // and did not append to it.
    EXPECT_EQ(Slurp(dir_ / "History.tmp"), "Iteration, Max, Avg, Min\r\n0,123.456,0.5,-1E-20\r\n");
}

TEST(HistoryLine, WholeStepThenTheGeneralFormOfEachDouble) {
    EXPECT_EQ(HistoryLine(0, 250, 12.5, 0), "0,250,12.5,0");
    // One third stops after fifteen digits, and 1e20 is too long for plain notation and gets an
    // exponent.
    EXPECT_EQ(HistoryLine(32767, 1.0 / 3.0, 1e20, -0.25), "32767,0.333333333333333,1E+20,-0.25");
}

}  // namespace
}  // namespace vost
