// Extremes: strict comparisons keep the earliest of equal values, which shows
// with zeros of both signs, and only samples 0 to lastStep count.
#include "core/extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/run_fixtures.h"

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

// The search as a run makes it, sample by sample as the steps go or in parts
// of any length, finds what one pass finds: values drawn from a few, zeros of
// both signs among them, so that ties come at every position.
TEST(Extremes, SearchedInPartsAsInOnePass) {
    const double kValues[] = {-0.0, 0.0, 1.5, -1.5, 0.0, -0.0, 3.0, -3.0};
    std::vector<TSample> X1, X2, X3;
    for (int i = 0; i < 500; ++i) {
        X1.push_back({kValues[(i * 7 + 3) % 8], 0.0});
        X2.push_back({kValues[(i * 5 + 1) % 8] * (i % 3 == 0 ? 1.0 : 0.0), 0.0});
        X3.push_back({kValues[(i * i) % 8], 0.0});
    }
    const std::int32_t lastStep = 499;
    // One pass in the plain form: branches on strict comparisons.
    TExtremes want{X1[0].x, X1[0].x, X2[0].x, X2[0].x, X3[0].x, X3[0].x, 0.0, 0.0};
    for (std::int32_t i = 1; i <= lastStep; ++i) {
        if (X1[i].x < want.minX1)
            want.minX1 = X1[i].x;
        if (X1[i].x > want.maxX1)
            want.maxX1 = X1[i].x;
        if (X2[i].x < want.minX2)
            want.minX2 = X2[i].x;
        if (X2[i].x > want.maxX2)
            want.maxX2 = X2[i].x;
        if (X3[i].x < want.minX3)
            want.minX3 = X3[i].x;
        if (X3[i].x > want.maxX3)
            want.maxX3 = X3[i].x;
    }
    const auto expectSame = [&](const TExtremes& got) {
        EXPECT_EQ(Bits(got.minX1), Bits(want.minX1));
        EXPECT_EQ(Bits(got.maxX1), Bits(want.maxX1));
        EXPECT_EQ(Bits(got.minX2), Bits(want.minX2));
        EXPECT_EQ(Bits(got.maxX2), Bits(want.maxX2));
        EXPECT_EQ(Bits(got.minX3), Bits(want.minX3));
        EXPECT_EQ(Bits(got.maxX3), Bits(want.maxX3));
    };
    for (const std::int32_t part : {1, 2, 7, 64, 499}) {
        SCOPED_TRACE(part);
        TExtremes got{};
        StartExtremes(X1.data(), X2.data(), X3.data(), got);
        for (std::int32_t first = 1; first <= lastStep; first += part) {
            ExtendExtremes(X1.data(), X2.data(), X3.data(), first,
                           std::min(first + part - 1, lastStep), got);
        }
        expectSame(got);
    }
    TExtremes whole{};
    FindExtremes(X1.data(), X2.data(), X3.data(), lastStep, whole);
    expectSame(whole);
}

}  // namespace
