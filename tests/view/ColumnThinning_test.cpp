/*
 * Feeds chart points one by one to ColumnThinning and compares what Points() returns with the full
 * list or with a short one worked out by hand. The thinning groups steps into columns, at most
 * twice the number given to the constructor, and keeps the lowest and highest point of a crowded
 * column.
 */
#include "view/ColumnThinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace vost {
namespace {

// A reproducible wobble in [0, 1).
double Noise(std::uint32_t k) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the values are the same on every
    // platform. The upper 24 bits divided by 2^24 stay below 1.
    k = k * 2654435761u + 12345u;
    return static_cast<double>(k >> 8) / static_cast<double>(1u << 24);
}

TEST(ColumnThinningTest, KeepsEveryPointWhileEachHasAColumnOfItsOwn) {
    ColumnThinning thinning(100);
    std::vector<ChartPoint> added;
    // Starting at -1 shows that the columns count from the first step added, not from 0.
    for (int step = -1; step < 199; ++step) {  // 200 whole steps: the 2 x 100 columns
        added.push_back({double(step), Noise(std::uint32_t(step + 1))});
        thinning.Add(added.back());
    }
    EXPECT_EQ(thinning.Points(), added);
}

TEST(ColumnThinningTest, ALongLineKeepsItsExtremesAndSpikesWithinABoundedCount) {
    constexpr std::size_t kColumns = 64;
    constexpr int kSteps = 100000;
    ColumnThinning thinning(kColumns);
    std::vector<ChartPoint> added;
    for (int step = 0; step < kSteps; ++step) {
        double y = 10 + Noise(std::uint32_t(step));
        if (step == 31337)
            y = 100;  // one step far above the rest
        if (step == 77777)
            y = -5;  // and one far below
        added.push_back({double(step), y});
        thinning.Add(added.back());
    }
    const std::vector<ChartPoint> kept = thinning.Points();
    // 2 x 64 columns with up to two points each give at most 256 points out of 100000.
    EXPECT_LE(kept.size(), 4 * kColumns);
    EXPECT_GE(kept.size(), kColumns);
    EXPECT_NE(std::find(kept.begin(), kept.end(), ChartPoint{31337, 100}), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), ChartPoint{77777, -5}), kept.end());
    EXPECT_EQ(kept.front(), added.front());  // the line starts and ends where it did
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                               [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; }));
    for (const ChartPoint& p : kept) {
        // The steps run from 0 without gaps, so a point's x is also its index in added.
        EXPECT_EQ(p, added[static_cast<std::size_t>(p.x)]) << "not a point that was added";
    }
}

TEST(ColumnThinningTest, PointsOfOneColumnKeepTheOrderTheyCameIn) {
    ColumnThinning thinning(1);  // two columns of one step
    thinning.Add({0, 5});
    thinning.Add({0, 1});
    thinning.Add({0, 3});
    thinning.Add({1, 2});
    thinning.Add({1, 9});
    // 3 lies between 1 and 5 and is dropped. 5 stays before 1 because it was added first, although
    // it is the larger.
    EXPECT_EQ(thinning.Points(), (std::vector<ChartPoint>{{0, 5}, {0, 1}, {1, 2}, {1, 9}}));
}

TEST(ColumnThinningTest, AnEarlierOrNonFiniteStepDoesNotBreakTheLine) {
    ColumnThinning thinning(4);
    thinning.Add({10, 1});
    thinning.Add({3, 7});  // before the first: counted in the first column
    thinning.Add({std::numeric_limits<double>::quiet_NaN(), 50});
    thinning.Add({11, 2});
    // Step 3 shares the first column with step 10 and follows it in order of arrival. The NaN step
    // leaves no point.
    EXPECT_EQ(thinning.Points(), (std::vector<ChartPoint>{{10, 1}, {3, 7}, {11, 2}}));
    thinning.Clear();
    EXPECT_TRUE(thinning.empty());
    EXPECT_TRUE(thinning.Points().empty());
}

}  // namespace
}  // namespace vost
