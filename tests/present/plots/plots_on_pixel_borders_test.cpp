// Whole plots of curves whose samples sit on pixel borders: values and times
// for which cY - v * sV, v * sH + cX or t * sT + 30 is a whole number or lies
// within a few ulps of one, where the doubles cannot settle the pixel alone.
// Mapped in chunks and drawn by the raster's loop, the pictures must be those
// of the operations one by one, with every point where the extended formulas
// put it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "present/plots/plot_scale.h"
#include "present/plots/plots.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// One axis a variable is mapped on: w = centre + sign * v * scale.
struct TAxis {
    double centre, scale, sign;

    double InDoubles(double v) const { return sign > 0 ? v * scale + centre : centre - v * scale; }
    // The pixel as the plots define it.
    std::int32_t Pixel(double v) const {
        return sign > 0 ? HorizontalPixel(v, scale, centre) : VerticalPixel(centre, v, scale);
    }
    // The value whose w is k, moved `ulps` ulps.
    double ValueAt(double k, int ulps) const {
        double v = sign * (k - centre) / scale;
        for (; ulps > 0; --ulps) {
            v = std::nextafter(v, HUGE_VAL);
        }
        for (; ulps < 0; ++ulps) {
            v = std::nextafter(v, -HUGE_VAL);
        }
        return v;
    }
};

// The axes of X1, X2 and X3 on the three plots at their design sizes, with
// the scales DrawPlots computes from these extremes.
std::vector<std::vector<TAxis>> AxesOf(const TExtremes& e) {
    const double sV1 = FitScale(2.0 * (kTimePlotSize.height / 2), e.maxAll, e.minAll);
    const double sH2 = FitScale(2.0 * (kXyPlotSize.width / 2), e.maxX2, e.minX2);
    const double sV2 = FitScale(2.0 * (kXyPlotSize.height / 2), e.maxX1, e.minX1);
    const double sH3 = FitScale(2.0 * (kZyPlotSize.width / 2), e.maxX2, e.minX2);
    const double sV3 = FitScale(2.0 * (kZyPlotSize.height / 2), e.maxX3, e.minX3);
    const TAxis timeRows{kTimePlotSize.height / 2, sV1, -1.0};
    return {
        {timeRows, {kXyPlotSize.height / 2, sV2, -1.0}},
        {timeRows, {kXyPlotSize.width / 2, sH2, 1.0}, {kZyPlotSize.width / 2, sH3, 1.0}},
        {timeRows, {kZyPlotSize.height / 2, sV3, -1.0}},
    };
}

// Whether w in doubles truncates to another pixel than the extended value.
bool DoublesMislead(const TAxis& axis, double v) {
    return static_cast<std::int32_t>(axis.InDoubles(v)) != axis.Pixel(v);
}

constexpr int kTakingTurns = -1;

// Three smooth curves whose values keep clear of pixel borders, except for
// sample 0, which holds every extreme and so lands on the edges (it is mapped
// on its own, before any chunk).
TTestTrajectory MakeOffBorderTrajectory(std::int32_t lastStep, double h) {
    std::vector<double> x = {30.0}, y = {-35.0}, z = {45.0};
    for (std::int32_t i = 1; i <= lastStep; ++i) {
        x.push_back(25.0 * std::sin(0.0123 * i + 0.3));
        y.push_back(30.0 * std::sin(0.0071 * i + 0.1));
        z.push_back(22.0 + 20.0 * std::sin(0.0157 * i + 1.0));
    }
    return MakeTrajectory(x, y, z, h);
}

struct TBorderCase {
    const char* name;
    std::int32_t lastStep;
    double h;
    std::function<bool(std::int32_t)> valueOnBorder;  // by sample index
    // Which variable (0 to 2 for X1 to X3) goes onto which of its axes (as
    // listed by AxesOf); kTakingTurns goes through them by sample.
    int variable = kTakingTurns;
    int axis = kTakingTurns;
};

const auto kNone = [](std::int32_t) { return false; };
const auto kAll = [](std::int32_t) { return true; };

// Time i lands on column 30 + 315 i / lastStep. Over 16388 steps, prime to 315
// and more than one chunk of points, no time but the last comes near a
// border, so the doubles decide every column of the first chunk; the phase
// plots and the rows need no more than 3001 steps. h = 1/8 over
// 2520 steps makes the time scale exactly 1: every eighth time lands on a
// border. With h = 0.007, as in the default run, times land within an ulp or
// so of borders, and some of them the doubles alone would put in the next
// column: 2 over 1500 steps, 196 over 3150.
constexpr std::int32_t kLong = 16388;

const TBorderCase kBorderCases[] = {
    {"no_value_on_a_border", kLong, 0.003, kNone},
    {"values_on_borders_throughout", kLong, 0.003, kAll},
    {"values_on_borders_in_one_stretch", 3001, 0.003,
     [](std::int32_t i) { return i >= 1025 && i <= 2048; }},
    {"one_value_on_a_border_in_1024", 3001, 0.003, [](std::int32_t i) { return i % 1024 == 517; }},
    // One axis at a time: every other coordinate of the plot stays decided.
    {"x_on_row_borders_of_the_time_plot", kLong, 0.003, kAll, 0, 0},
    {"y_on_row_borders_of_the_time_plot", kLong, 0.003, kAll, 1, 0},
    {"z_on_row_borders_of_the_time_plot", kLong, 0.003, kAll, 2, 0},
    {"x_on_row_borders_of_the_xy_plot", 3001, 0.003, kAll, 0, 1},
    {"y_on_column_borders_of_the_xy_plot", 3001, 0.003, kAll, 1, 1},
    {"y_on_column_borders_of_the_zy_plot", 3001, 0.003, kAll, 1, 2},
    {"z_on_row_borders_of_the_zy_plot", 3001, 0.003, kAll, 2, 1},
    {"times_on_column_borders", 2520, 0.125, kNone},
    {"times_next_to_column_borders", 3150, 0.007, kNone},
    {"times_of_the_default_run", 1500, 0.007, kNone},
    {"values_and_times_on_borders", 2520, 0.125, kAll},
};

class PlotsOnPixelBordersTest : public testing::TestWithParam<TBorderCase> {};

TEST_P(PlotsOnPixelBordersTest, PicturesMatchTheOperationsOneByOne) {
    const TBorderCase& row = GetParam();
    TTestTrajectory t = MakeOffBorderTrajectory(row.lastStep, row.h);
    const TExtremes extremes = t.extremes;
    const std::vector<std::vector<TAxis>> axes = AxesOf(extremes);
    // Each chosen value moves onto the nearest border of its own pixel on the
    // row's axis (or its axes in turn), then up to 3 ulps either way; the
    // samples at the extremes stay, and with them the scales.
    std::vector<TSample>* const variables[] = {&t.X1, &t.X2, &t.X3};
    const double minOf[] = {extremes.minX1, extremes.minX2, extremes.minX3};
    const double maxOf[] = {extremes.maxX1, extremes.maxX2, extremes.maxX3};
    int moved = 0, misleading = 0;
    for (std::int32_t i = 0; i <= row.lastStep; ++i) {
        if (!row.valueOnBorder(i)) {
            continue;
        }
        for (std::size_t j = 0; j < 3; ++j) {
            if (row.variable != kTakingTurns && static_cast<std::size_t>(row.variable) != j) {
                continue;
            }
            TSample& sample = (*variables[j])[static_cast<std::size_t>(i)];
            const std::size_t a = row.axis != kTakingTurns
                                      ? static_cast<std::size_t>(row.axis)
                                      : static_cast<std::size_t>(i) % axes[j].size();
            const TAxis& axis = axes[j][a];
            const double v =
                axis.ValueAt(std::round(axis.InDoubles(sample.x)), static_cast<int>(i % 7) - 3);
            const bool extreme = sample.x == minOf[j] || sample.x == maxOf[j];
            if (!extreme && v > minOf[j] && v < maxOf[j]) {
                sample.x = v;
                ++moved;
                misleading += DoublesMislead(axis, v) ? 1 : 0;
            }
        }
    }
    // Some of the moved values are ones the doubles alone would get wrong.
    EXPECT_EQ(moved > 0, misleading > 0) << moved << " moved";
    const TExtremes after = ExtremesOf(t);
    const auto fields = [](const TExtremes& e) {
        return std::vector<double>{e.minX1, e.maxX1, e.minX2,  e.maxX2,
                                   e.minX3, e.maxX3, e.minAll, e.maxAll};
    };
    ASSERT_EQ(fields(after), fields(extremes));

    TRecordedPlots recorded;
    ExpectBatchesDrawAsOneByOne(t, extremes, recorded);
    ExpectEveryPointShows(t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h, extremes,
                          recorded.time, recorded.xy, recorded.zy);
}

INSTANTIATE_TEST_SUITE_P(Table, PlotsOnPixelBordersTest, testing::ValuesIn(kBorderCases),
                         [](const testing::TestParamInfo<TBorderCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

}  // namespace
