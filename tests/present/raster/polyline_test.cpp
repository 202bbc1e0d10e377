// A curve handed to a surface as a batch of points: the raster's own loop
// against the operations one by one (pixels, pen colour and position), and a
// plot whose point fails in the middle of a batch or at its edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct TPolylineCase {
    const char* name;
    std::int32_t width, height;
    TPoint start;  // the MoveTo before the batch
    std::vector<TPoint> points;
};

// A random walk of n points whose steps reach up to `reach` pixels, starting
// near the middle of a w x h surface; deterministic by its seed.
std::vector<TPoint> Walk(std::uint32_t seed, int n, std::int32_t reach, std::int32_t w,
                         std::int32_t h) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> step(-reach, reach);
    std::vector<TPoint> points;
    std::int32_t x = w / 2, y = h / 2;
    for (int i = 0; i < n; ++i) {
        x += step(random);
        y += step(random);
        points.push_back({x, y});
    }
    return points;
}

std::vector<TPolylineCase> PolylineCases() {
    return {
        {"neighbours_and_standstills", 20, 10, {5, 5}, {{6, 5}, {6, 5}, {7, 6}, {6, 7}, {5, 6}}},
        {"long_lines_on_the_surface", 40, 30, {0, 0}, {{39, 29}, {0, 29}, {20, 0}, {39, 1}}},
        {"start_off_the_surface", 20, 10, {-5, -5}, {{3, 3}, {4, 4}}},
        {"points_off_every_edge", 20, 10, {10, 5}, {{-3, 5}, {10, -4}, {25, 5}, {10, 14}, {9, 5}}},
        {"neighbour_steps_across_the_edge", 20, 10, {0, 0}, {{-1, 0}, {0, 1}, {19, 9}, {20, 10}}},
        {"ends_at_the_32_bit_limits", 20, 10, {5, 5}, {{kMax, 5}, {kMin, kMin}, {3, kMax}, {4, 4}}},
        {"single_point", 20, 10, {2, 2}, {{2, 2}}},
        {"empty_batch_leaves_the_pen", 20, 10, {2, 3}, {}},
        {"surface_without_pixels", 0, 0, {0, 0}, {{1, 1}, {0, 0}}},
        {"one_pixel_surface", 1, 1, {0, 0}, {{0, 0}, {1, 0}, {0, 0}, {-1, -1}}},
        {"dense_walk", 345, 249, {172, 124}, Walk(1, 3000, 2, 345, 249)},
        {"sparse_walk", 618, 337, {309, 168}, Walk(2, 2000, 40, 618, 337)},
        {"walk_leaving_the_surface", 60, 40, {30, 20}, Walk(3, 2000, 9, 60, 40)},
    };
}

class PolylineTest : public testing::TestWithParam<TPolylineCase> {};

TEST_P(PolylineTest, RasterLoopMatchesTheOperationsOneByOne) {
    const TPolylineCase& row = GetParam();
    for (const THintCase& hint : kEveryHint) {
        SCOPED_TRACE(hint.name);
        TRasterSurface fast(row.width, row.height);
        TOneByOneSurface slow(row.width, row.height);
        for (TSurface* s : {static_cast<TSurface*>(&fast), static_cast<TSurface*>(&slow)}) {
            s->SetPenColor(clBlack);
            s->MoveTo(row.start.x, row.start.y);
            s->PolylineTo(row.points, clGreen, hint.hint);
        }
        EXPECT_EQ(fast.Pixels(), slow.Pixels());
        EXPECT_EQ(fast.PenColor(), slow.PenColor());
        EXPECT_EQ(fast.PenColor(), row.points.empty() ? clBlack : clGreen);
        EXPECT_EQ(fast.PositionX(), slow.PositionX());
        EXPECT_EQ(fast.PositionY(), slow.PositionY());
        // A second batch goes on from where the first ended.
        const std::vector<TPoint> more = {{1, 1}, {row.width - 2, row.height - 2}};
        fast.PolylineTo(more, clRed, hint.hint);
        slow.PolylineTo(more, clRed, hint.hint);
        EXPECT_EQ(fast.Pixels(), slow.Pixels());
    }
}

TEST_P(PolylineTest, RecordedOperationsArePenPixelLinePerPoint) {
    const TPolylineCase& row = GetParam();
    TRecordingSurface s(row.width, row.height);
    s.PolylineTo(row.points, clBlue, TPolylineHint::kAnyCourse);
    std::vector<std::string> want;
    for (const TPoint p : row.points) {
        want.push_back("Pen FF0000");
        want.push_back("Pixel " + std::to_string(p.x) + " " + std::to_string(p.y) + " FF0000");
        want.push_back("LineTo " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    EXPECT_EQ(s.Log(), want);
}

INSTANTIATE_TEST_SUITE_P(Table, PolylineTest, testing::ValuesIn(PolylineCases()),
                         [](const testing::TestParamInfo<TPolylineCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// A curve of x whose sample `failing` maps to a row beyond 64 bits: the plot
// stops there. The points before it are drawn whether they were batched with
// the failing one or not; drawn one by one they give the same picture.
struct TFailingPointCase {
    const char* name;
    std::int32_t failing;  // sample index, 1 or more
};

const TFailingPointCase kFailingPointCases[] = {
    {"first_step", 1},
    {"middle_of_the_first_batch", 7000},
    {"last_of_the_first_batch", 16384},
    {"first_of_the_second_batch", 16385},
    {"middle_of_the_second_batch", 20000},
    {"last_sample", 33999},
};

class FailingPointTest : public testing::TestWithParam<TFailingPointCase> {};

TEST_P(FailingPointTest, PointsBeforeItAreDrawnAndNotItsLine) {
    const TFailingPointCase& row = GetParam();
    constexpr std::int32_t kLast = 33999;
    // All values negative; maxAll = -1e-300 and minAll = -1e300 give a
    // negative scale under which -1e300 lands at 124 - 1.24e602. The others
    // land on rows 0, -124, ..., -744: the curve shows where it meets row 0.
    std::vector<double> x, y, z;
    for (std::int32_t i = 0; i <= kLast; ++i) {
        x.push_back(i == row.failing ? -1e300 : -1e-300 * (1 + i % 7));
        y.push_back(-1e-300);
        z.push_back(-1e-300);
    }
    const TTestTrajectory t = MakeTrajectory(x, y, z, 0.001);
    TRasterSurface fast(kTimePlotSize.width, kTimePlotSize.height);
    TRecordingSurface slow(kTimePlotSize.width, kTimePlotSize.height);
    TPlotRasters rest;
    for (TSurface* s : {static_cast<TSurface*>(&fast), static_cast<TSurface*>(&slow)}) {
        try {
            DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, t.extremes,
                      Surfaces(*s, rest.xy, rest.zy));
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
    // The move to sample 0, then pen, pixel and line for samples 1 to failing - 1.
    const std::vector<std::string> log = slow.Log();
    ASSERT_EQ(log.size(), 1 + 3 * static_cast<std::size_t>(row.failing - 1));
    if (row.failing > 1) {
        const TPoint last = {fast.PositionX(), fast.PositionY()};
        EXPECT_EQ(log.back(), "LineTo " + std::to_string(last.x) + " " + std::to_string(last.y));
    }
    EXPECT_EQ(fast.Pixels(), slow.Pixels());
    EXPECT_EQ(fast.PenColor(), slow.PenColor());
    EXPECT_EQ(fast.PositionX(), slow.PositionX());
    EXPECT_EQ(fast.PositionY(), slow.PositionY());
    EXPECT_TRUE(AllWhite(rest.xy));
    EXPECT_TRUE(AllWhite(rest.zy));
}

INSTANTIATE_TEST_SUITE_P(Table, FailingPointTest, testing::ValuesIn(kFailingPointCases),
                         [](const testing::TestParamInfo<TFailingPointCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// A long curve across several batches: the raster's loop and the operations
// one by one give the same three pictures.
TEST(DrawPlots, BatchedCurvesMatchTheOperationsOneByOne) {
    const TTestTrajectory t = MakeSwingingTrajectory(5000, 0.003);
    TRecordedPlots recorded;
    ExpectBatchesDrawAsOneByOne(t, t.extremes, recorded);
}

}  // namespace
