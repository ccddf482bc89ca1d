/*
 * Checks that ForEachOnCores runs each index of a job exactly once, whatever the job size, and
 * still does so after an exception, from several calling threads, from inside another job and in a
 * forked child. EachIndexOnceOnASlot runs one job and judges it; some tests call it again after a
 * disturbance to show that the next job is complete.
 */
#include "fea/SolverThreads.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vost {
namespace {

// Runs `count` indices and reports whether each ran exactly once on a slot within range.
bool EachIndexOnceOnASlot(int count) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    std::atomic<bool> slotsInRange{true};
    ForEachOnCores(count, [&](int i, int slot) {
        ++runs[static_cast<std::size_t>(i)];
        if (slot < 0 || slot >= AvailableCores()) {
            slotsInRange = false;
        }
    });
    for (const auto& r : runs) {
        if (r != 1) {
            return false;
        }
    }
    return slotsInRange;
}

TEST(ForEachOnCores, RunsEveryIndexOnceWhateverTheCount) {
    // With 4 cores, 3 * 4 + 1 = 13 indices leave one over after equal shares; with 0 no body runs
    // and the helper returns true.
    for (const int count : {0, 1, 2, AvailableCores(), 3 * AvailableCores() + 1, 500}) {
        EXPECT_TRUE(EachIndexOnceOnASlot(count)) << count;
    }
}

TEST(ForEachOnCores, AFailureIsThrownOnceTheOtherIndicesHaveRun) {
    std::atomic<int> done{0};
    EXPECT_THROW(ForEachOnCores(200,
                                [&](int i, int) {
                                    if (i == 7) {
                                        throw std::runtime_error("index 7");
                                    }
                                    ++done;
                                }),
                 std::runtime_error);
    EXPECT_EQ(done, 199);
    // The threads that served the failed job serve the next one.
    EXPECT_TRUE(EachIndexOnceOnASlot(100));
}

TEST(ForEachOnCores, JobsFromSeveralThreadsAtOnceAllComplete) {
    std::atomic<int> good{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            for (int k = 0; k < 20; ++k) {
                good += EachIndexOnceOnASlot(64) ? 1 : 0;
            }
        });
    }
    for (auto& c : callers) {
        c.join();
    }
    EXPECT_EQ(good, 80);
}

TEST(ForEachOnCores, AJobAskedForWithinAJobCompletes) {
    std::atomic<int> inner{0};
    // An outer body waits for its inner job, so the inner one must finish even while outer bodies
    // occupy the threads.
    ForEachOnCores(8, [&](int, int) { ForEachOnCores(16, [&](int, int) { ++inner; }); });
    EXPECT_EQ(inner, 8 * 16);
}

TEST(ForEachOnCores, AChildProcessAfterForkRunsItsOwnJobs) {
    ASSERT_TRUE(EachIndexOnceOnASlot(100));  // the parent's threads exist
    // Fork copies just the calling thread, so the child inherits the memory but none of the
    // parent's other threads.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);  // a child left waiting for its parent's threads ends instead of hanging
        // _exit skips the exit handlers and buffered output that the child has inherited from the
        // parent.
        _exit(EachIndexOnceOnASlot(100) && EachIndexOnceOnASlot(7) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vost
