// DrawPlots on small trajectories: the exact operations of a worked example,
// the failures and what each leaves behind, and every sample of a longer
// trajectory found in its curve's colour.
#include "present/plots/plots.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/extended.h"
#include "present/plots/axes.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using TLog = std::vector<std::string>;

void Draw(const TTestTrajectory& t, const TExtremes& e, TSurface& s1, TSurface& s2, TSurface& s3) {
    DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, e, Surfaces(s1, s2, s3));
}

// The operations of DrawAxes alone on a fresh surface of the same size.
TLog AxesLog(const TRasterSurface& like, std::int32_t axisX, const char* hLabel,
             const char* vLabel) {
    TRecordingSurface fresh(like.Width(), like.Height());
    DrawAxes(fresh, axisX, hLabel, vLabel);
    return fresh.Log();
}

TLog Concat(TLog a, const TLog& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Three samples chosen so every scale is exact and every point can be worked
// out by hand:
//   x: 0, 0.5, -0.25   y: 1, -1, 0.5   z: 0.25, 0.75, 0.5   h = 0.5
// Plot 1: sT = 315 / (2 * 0.5) = 315, sV = 248 / (2 * 1) = 124; columns 30,
// trunc(187.5) = 187, 345. Plot 2: sH = 618 / 2 = 309, sV = 336 / 1 = 336.
// Plot 3: sV = 336 / 1.5 = 224, sH = 616 / 2 = 308.
TTestTrajectory WorkedExample() {
    return MakeTrajectory({0, 0.5, -0.25}, {1, -1, 0.5}, {0.25, 0.75, 0.5}, 0.5);
}

TEST(DrawPlots, WorkedExampleGivesTheseOperations) {
    const TTestTrajectory t = WorkedExample();
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TRecordingSurface s2(kXyPlotSize.width, kXyPlotSize.height);
    TRecordingSurface s3(kZyPlotSize.width, kZyPlotSize.height);
    Draw(t, t.extremes, s1, s2, s3);

    const TLog curves1 = {
        "MoveTo 30 124", "Pen 0000FF",           "Pixel 187 62 0000FF",  "LineTo 187 62",
        "Pen 0000FF",    "Pixel 345 155 0000FF", "LineTo 345 155",  // x, red
        "MoveTo 30 0",   "Pen FF0000",           "Pixel 187 248 FF0000", "LineTo 187 248",
        "Pen FF0000",    "Pixel 345 62 FF0000",  "LineTo 345 62",  // y, blue
        "MoveTo 30 93",  "Pen 008000",           "Pixel 187 31 008000",  "LineTo 187 31",
        "Pen 008000",    "Pixel 345 62 008000",  "LineTo 345 62",  // z, green
    };
    EXPECT_EQ(s1.Log(), Concat(curves1, AxesLog(s1, 30, "T", "X")));

    const TLog curve2 = {"MoveTo 618 168", "Pen FF0000",           "Pixel 0 0 FF0000", "LineTo 0 0",
                         "Pen FF0000",     "Pixel 463 252 FF0000", "LineTo 463 252"};
    EXPECT_EQ(s2.Log(), Concat(curve2, AxesLog(s2, 309, "X2", "X1")));

    const TLog curve3 = {"MoveTo 616 112", "Pen 008000",          "Pixel 0 0 008000", "LineTo 0 0",
                         "Pen 008000",     "Pixel 462 56 008000", "LineTo 462 56"};
    EXPECT_EQ(s3.Log(), Concat(curve3, AxesLog(s3, 308, "X2", "X3")));
}

// A polyline includes both ends of every segment: the curve is connected.
TEST(DrawPlots, SegmentsIncludeBothEnds) {
    const TTestTrajectory t = WorkedExample();
    TPlotRasters s;
    Draw(t, t.extremes, s.time, s.xy, s.zy);
    // Plot 2's segment from (618, 168) to (0, 0), then on to (463, 252).
    EXPECT_EQ(s.xy.Pixel(0, 0), clBlue);
    EXPECT_EQ(s.xy.Pixel(463, 252), clBlue);
    EXPECT_EQ(s.xy.Pixel(617, 168), clBlack);  // under the horizontal axis
    EXPECT_EQ(s.xy.Pixel(300, 82), clBlue);    // on the way: 300 * 168 / 618 = 81.55
}

enum class TFail { kNone, kZero, kOverflow, kInvalid };

TFail FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
        return TFail::kZero;
    } catch (const EOverflow& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
        return TFail::kOverflow;
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
        return TFail::kInvalid;
    }
    return TFail::kNone;
}

struct TFailureCase {
    const char* name;
    std::function<TTestTrajectory()> trajectory;
    std::function<void(TExtremes&)> adjust;  // applied to the trajectory's own extremes
    TSurfaceSize zySize;
    TFail want;
    bool timeDrawn, xyDrawn;  // the zy surface is never drawn on in these rows
};

// 618 / (2 kTiny) fits a double, 1000 / (2 kTiny) does not.
const double kTiny = 400.0 / std::numeric_limits<double>::max();

TTestTrajectory Zeros() {
    return MakeTrajectory({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.5);
}

// y within +-kTiny, so the scales of y are huge but the columns stay near the middle.
TTestTrajectory TinyY() {
    return MakeTrajectory({0, 0.5, -0.25}, {kTiny, -kTiny, 0}, {0.25, 0.75, 0.5}, 0.5);
}

TTestTrajectory WithStep(double h) {
    TTestTrajectory t = WorkedExample();
    t.h = h;
    return t;
}

void Keep(TExtremes&) {}

const TFailureCase kFailureCases[] = {
    {"every_value_zero_fails_plot_1", Zeros, Keep, kZyPlotSize, TFail::kZero, false, false},
    {"step_zero_fails_the_time_scale", [] { return WithStep(0.0); }, Keep, kZyPlotSize,
     TFail::kZero, false, false},
    {"step_product_tiny_overflows_the_time_scale", [] { return WithStep(5e-324); }, Keep,
     kZyPlotSize, TFail::kOverflow, false, false},
    {"overall_min_zero_fails_plot_1", WorkedExample, [](TExtremes& e) { e.minAll = 0.0; },
     kZyPlotSize, TFail::kZero, false, false},
    {"overall_max_tiny_overflows_plot_1", WorkedExample,
     [](TExtremes& e) {
         e.maxAll = 1e-320;
         e.minAll = -1e-320;
     },
     kZyPlotSize, TFail::kOverflow, false, false},
    {"y_max_zero_fails_plot_2", WorkedExample, [](TExtremes& e) { e.maxX2 = 0.0; }, kZyPlotSize,
     TFail::kZero, true, false},
    // Plot 2 takes its horizontal scale first: y's zero fails before x's overflow.
    {"plot_2_horizontal_scale_first", WorkedExample,
     [](TExtremes& e) {
         e.maxX2 = 0.0;
         e.maxX1 = 1e-320;
     },
     kZyPlotSize, TFail::kZero, true, false},
    {"x_min_negative_zero_fails_plot_2", WorkedExample, [](TExtremes& e) { e.minX1 = -0.0; },
     kZyPlotSize, TFail::kZero, true, false},
    {"z_min_zero_fails_plot_3", WorkedExample, [](TExtremes& e) { e.minX3 = 0.0; }, kZyPlotSize,
     TFail::kZero, true, true},
    // Plot 3 takes its vertical scale first: z's zero fails before y's
    // overflow, which only the wider surface meets.
    {"plot_3_vertical_scale_first",
     TinyY,
     [](TExtremes& e) { e.maxX3 = 0.0; },
     {1000, 337},
     TFail::kZero,
     true,
     true},
    {"plot_3_horizontal_overflow", TinyY, Keep, {1000, 337}, TFail::kOverflow, true, true},
};

class PlotFailureTest : public testing::TestWithParam<TFailureCase> {};

TEST_P(PlotFailureTest, StopsAtTheFailingScaleAndLeavesTheLaterSurfacesWhite) {
    const TFailureCase& row = GetParam();
    const TTestTrajectory t = row.trajectory();
    TExtremes e = t.extremes;
    row.adjust(e);
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TRecordingSurface s2(kXyPlotSize.width, kXyPlotSize.height);
    TRecordingSurface s3(row.zySize.width, row.zySize.height);
    EXPECT_EQ(FailureOf([&] { Draw(t, e, s1, s2, s3); }), row.want);
    // A scale fails before its plot draws anything; the plots before stay whole.
    EXPECT_EQ(!s1.ops.empty(), row.timeDrawn);
    EXPECT_EQ(!s2.ops.empty(), row.xyDrawn);
    EXPECT_TRUE(s3.ops.empty());
    EXPECT_TRUE(AllWhite(s3));
    if (row.timeDrawn) {
        EXPECT_EQ(s1.ops.back().ToString(), "Text 37 0 X");  // ends with its axes
    }
    if (row.xyDrawn) {
        EXPECT_EQ(s2.ops.back().ToString(), "Text 316 0 X1");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlotFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<TFailureCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// Plots 1 and 2 do not read minX3: with it at 0 they come out exactly as
// when it is not, and only plot 3 is missing.
TEST(DrawPlots, FailureInPlot3LeavesPlots1And2Complete) {
    const TTestTrajectory t = MakeSwingingTrajectory(200, 0.01);
    TPlotRasters good, failed;
    Draw(t, t.extremes, good.time, good.xy, good.zy);
    TExtremes e = t.extremes;
    e.minX3 = 0.0;
    EXPECT_THROW(Draw(t, e, failed.time, failed.xy, failed.zy), EZeroDivide);
    EXPECT_EQ(failed.time.Pixels(), good.time.Pixels());
    EXPECT_EQ(failed.xy.Pixels(), good.xy.Pixels());
    EXPECT_FALSE(AllWhite(good.zy));
    EXPECT_TRUE(AllWhite(failed.zy));
}

// All values negative, and one of them so far out that its row leaves the
// 64-bit range: the curve stops before the line to that point.
TEST(DrawPlots, CoordinateBeyond64BitsFailsBeforeItsLine) {
    // maxAll = -1e-300 and minAll = -1e300 give sV = 248 / (2 * -1e-300);
    // the sample at -1e300 then maps to 124 - 1.24e602.
    const TTestTrajectory t =
        MakeTrajectory({-1e-300, -1e-300, -1e300, -1e-300}, {-1e-300, -1e-300, -1e-300, -1e-300},
                       {-1e-300, -1e-300, -1e-300, -1e-300}, 0.25);
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TPlotRasters rest;
    EXPECT_EQ(FailureOf([&] { Draw(t, t.extremes, s1, rest.xy, rest.zy); }), TFail::kInvalid);
    // sT = 315 / 0.75 = 420; the samples at -1e-300 land on row 0.
    EXPECT_EQ(s1.Log(), (TLog{"MoveTo 30 0", "Pen 0000FF", "Pixel 135 0 0000FF", "LineTo 135 0"}));
    EXPECT_EQ(s1.Pixel(30, 0), clRed);
    EXPECT_EQ(s1.Pixel(135, 0), clRed);
    EXPECT_EQ(s1.Pixel(136, 0), clWhite);
    EXPECT_TRUE(AllWhite(rest.xy));
    EXPECT_TRUE(AllWhite(rest.zy));
}

// A coordinate inside 64 bits but outside 32 keeps its low 32 bits.
TEST(DrawPlots, CoordinateBeyond32BitsKeepsItsLowBits) {
    // maxAll = -1 and minAll = -2^30 give sV = -124: the sample at -2^30 maps
    // to 124 - 124 * 2^30 = 124 - 31 * 2^32, whose low 32 bits are 124.
    const TTestTrajectory t = MakeTrajectory({-1, -1073741824.0}, {-1, -1}, {-1, -1}, 0.5);
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TPlotRasters rest;
    Draw(t, t.extremes, s1, rest.xy, rest.zy);
    const TLog log = s1.Log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ((TLog{log.begin(), log.begin() + 4}),
              (TLog{"MoveTo 30 0", "Pen 0000FF", "Pixel 345 124 0000FF", "LineTo 345 124"}));
}

// lastStep = 1: one segment per curve, from column 30 to column W - 1 or W.
TEST(DrawPlots, OneStepGivesOneSegmentAcrossTheTimePlot) {
    const TTestTrajectory t = MakeTrajectory({1, -2}, {0.5, 0.25}, {3, 4}, 0.007);
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TPlotRasters rest;
    Draw(t, t.extremes, s1, rest.xy, rest.zy);
    // sT = 315 / 0.007 rounds to 45000; 0.007 * 45000 + 30 lies just above 345.
    const TLog log = s1.Log();
    EXPECT_EQ(log[0], "MoveTo 30 93");
    EXPECT_EQ(log[3], "LineTo 345 186");
    EXPECT_EQ(log[4], "MoveTo 30 108");
    EXPECT_EQ(log[8], "MoveTo 30 31");
    EXPECT_EQ(log[12], "Pen 000000");
}

TEST(DrawPlots, EverySampleShowsInItsCurveColour) {
    const TTestTrajectory t = MakeSwingingTrajectory(400, 0.02);
    TRecordingSurface s1(kTimePlotSize.width, kTimePlotSize.height);
    TRecordingSurface s2(kXyPlotSize.width, kXyPlotSize.height);
    TRecordingSurface s3(kZyPlotSize.width, kZyPlotSize.height);
    Draw(t, t.extremes, s1, s2, s3);
    ExpectEveryPointShows(t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h, t.extremes, s1,
                          s2, s3);
}

}  // namespace
