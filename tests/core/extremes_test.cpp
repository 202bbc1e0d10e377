// Extremes: strict comparisons keep the earliest of equal values, which shows
// with zeros of both signs, and only samples 0 to lastStep count.
#include "core/extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/core/run_fixtures.h"

namespace {

using vitrell_test::Bits;

std::vector<TSample> Samples(std::initializer_list<double> values) {
    std::vector<TSample> samples;
    double t = 0.0;
    for (double v : values) {
        samples.push_back(TSample{v, t});
        t += 1.0;
    }
    return samples;
}

TExtremes Find(const std::vector<TSample>& X1, const std::vector<TSample>& X2,
               const std::vector<TSample>& X3, std::int32_t lastStep) {
    TExtremes e{};
    FindExtremes(X1.data(), X2.data(), X3.data(), lastStep, e);
    FindOverallExtremes(e);
    return e;
}

TEST(Extremes, NegativeZeroAtSampleZeroStays) {
    const auto X1 = Samples({-0.0, 0.0, 0.0});
    const auto X2 = Samples({0.0, -0.0, 0.0});
    const auto X3 = Samples({1.0, 2.0, 3.0});
    const TExtremes e = Find(X1, X2, X3, 2);
    EXPECT_EQ(Bits(e.minX1), Bits(-0.0));
    EXPECT_EQ(Bits(e.maxX1), Bits(-0.0));
    EXPECT_EQ(Bits(e.minX2), Bits(0.0));
    EXPECT_EQ(Bits(e.maxX2), Bits(0.0));
    // minX1 and minX2 tie: X1's stays; maxX1 and maxX2 tie below maxX3.
    EXPECT_EQ(Bits(e.minAll), Bits(-0.0));
    EXPECT_EQ(Bits(e.maxAll), Bits(3.0));
}

TEST(Extremes, OverallTieKeepsTheEarlierVariable) {
    const auto X1 = Samples({0.0, 5.0});
    const auto X2 = Samples({-0.0, -0.0});
    const auto X3 = Samples({-0.0, 5.0});
    const TExtremes e = Find(X1, X2, X3, 1);
    EXPECT_EQ(Bits(e.minAll), Bits(0.0));  // minX1 = +0 ties -0 of X2 and X3
    EXPECT_EQ(Bits(e.maxAll), Bits(5.0));
    // X2's minimum below the other two is taken.
    const TExtremes lower =
        Find(Samples({1.0, 2.0}), Samples({-4.0, 0.5}), Samples({-3.0, 9.0}), 1);
    EXPECT_EQ(lower.minAll, -4.0);
    EXPECT_EQ(lower.maxAll, 9.0);
}

TEST(Extremes, OnlySamplesUpToLastStepCount) {
    // Index 2 lies beyond lastStep 1 and holds the most extreme values.
    const auto X1 = Samples({1.0, 2.0, 100.0});
    const auto X2 = Samples({3.0, -1.0, -100.0});
    const auto X3 = Samples({7.0, 8.0, std::nan("")});
    const TExtremes e = Find(X1, X2, X3, 1);
    EXPECT_EQ(e.minX1, 1.0);
    EXPECT_EQ(e.maxX1, 2.0);
    EXPECT_EQ(e.minX2, -1.0);
    EXPECT_EQ(e.maxX2, 3.0);
    EXPECT_EQ(e.minX3, 7.0);
    EXPECT_EQ(e.maxX3, 8.0);
    EXPECT_EQ(e.minAll, -1.0);
    EXPECT_EQ(e.maxAll, 8.0);
}

TEST(Extremes, ExtremeAtSampleZeroAndLastSample) {
    const auto X1 = Samples({-9.0, 0.0, 1.0, 2.0, 9.5});
    const auto X2 = Samples({9.0, 0.0, -1.0, 2.0, -9.5});
    const auto X3 = Samples({0.0, 0.0, 0.0, 0.0, 0.0});
    const TExtremes e = Find(X1, X2, X3, 4);
    EXPECT_EQ(e.minX1, -9.0);
    EXPECT_EQ(e.maxX1, 9.5);
    EXPECT_EQ(e.minX2, -9.5);
    EXPECT_EQ(e.maxX2, 9.0);
    EXPECT_EQ(e.minX3, e.maxX3);
    EXPECT_EQ(e.minAll, -9.5);
    EXPECT_EQ(e.maxAll, 9.5);
}

}  // namespace
