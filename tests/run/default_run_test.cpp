// The listing and the pictures of whole runs: the default parameters, and the
// step counts at the edges of the listing's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/extremes.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "run/run_calculation.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/default_texts.h"

namespace {

using TLines = std::vector<std::string>;

using vitrell_test::DefaultTexts;

TRunTexts WithSteps(const char* steps) {
    TRunTexts texts = DefaultTexts();
    texts.steps = steps;
    return texts;
}

TLines ListingOf(const TRunTexts& texts, bool detailed) {
    TRecordingListing listing;
    TPlotRasters s;
    RunCalculation(
        texts, [detailed] { return detailed; }, kComma, listing, s.All());
    return listing.lines;
}

TEST(DefaultRun, PlainListingIsTheFinalBlockOfStep1500) {
    EXPECT_EQ(ListingOf(DefaultTexts(), false),
              (TLines{"X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
                      "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "}));
}

TEST(DefaultRun, DetailedListingOpensWithSampleZeroAndStep1) {
    const TLines lines = ListingOf(DefaultTexts(), true);
    ASSERT_EQ(lines.size(), 7516u);
    const TLines head(lines.begin(), lines.begin() + 8);
    EXPECT_EQ(head, (TLines{"X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " ", "X1.x [ 1 ]= 0,1012390836365",
                            "X2.x [ 1 ]= 0,118940278443649", "X3.x [ 1 ]= 0,0980117531831538",
                            "X.t [ 1 ]= 0,007", " "}));
    // The last step is listed twice: its step block, then the final block.
    EXPECT_EQ(lines[7501], "X.t [ 1500 ]= 10,5");
    EXPECT_EQ(lines[7506], "X.t  [ 1500 ]= 10,5");
    EXPECT_EQ(lines[7507], " ");
    EXPECT_EQ(lines[7508].rfind("Max( X1[i].X )= ", 0), 0u);
    EXPECT_EQ(lines[7510], "");
    EXPECT_EQ(lines[7515].rfind("Min ( X3[i].X )= ", 0), 0u);
}

TEST(DefaultRun, PointSeparatorChangesOnlyTheSeparator) {
    TRecordingListing listing;
    TPlotRasters s;
    TRunTexts texts = DefaultTexts();
    texts.h = "0.007";
    texts.x0 = texts.y0 = texts.z0 = "0.1";
    RunCalculation(
        texts, [] { return false; }, kPoint, listing, s.All());
    EXPECT_EQ(listing.lines,
              (TLines{"X1.x [ 1500 ]= 4.96650248938901", "X2.x [ 1500 ]= 8.33416779155454",
                      "X3.x [ 1500 ]= 16.0284253307036", "X.t  [ 1500 ]= 10.5", " "}));
}

TEST(RunListing, StepCountOfOneListsStepOneTwice) {
    const TLines lines = ListingOf(WithSteps("1"), true);
    ASSERT_EQ(lines.size(), 21u);
    // Opening block, step block, final block: the same values, the time line
    // with one blank more.
    for (std::size_t i = 3; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (i == 6) {
            EXPECT_EQ(lines[i], "X.t [ 1 ]= 0,007");
            EXPECT_EQ(lines[i + 5], "X.t  [ 1 ]= 0,007");
        } else {
            EXPECT_EQ(lines[i], lines[i + 5]);
        }
    }
    EXPECT_EQ(lines[13], "Max( X1[i].X )= 0,1012390836365");
    EXPECT_EQ(lines[14], "Min ( X1[i].X )= 0,1");
}

// The default trajectory, worked out with the step scheme itself, so that the
// points of the plots can be computed here independently of DrawPlots.
struct TDefaultTrajectory {
    std::vector<TSample> X1, X2, X3;
    TExtremes extremes{};
    std::int32_t lastStep = 1500;
    double h = 0.007;

    TDefaultTrajectory() : X1(1502), X2(1502), X3(1502) {
        const TRunParams params{10, 28, 3, 0.007, 1500, 0.1, 0.1, 0.1};
        TSchemeState state{};
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        const TStepFactors factors = MakeStepFactors(params, state.det);
        for (std::int32_t k = 1; k <= lastStep; ++k) {
            AdvanceStep(k, factors, state, X1.data(), X2.data(), X3.data());
        }
        FindExtremes(X1.data(), X2.data(), X3.data(), lastStep, extremes);
        FindOverallExtremes(extremes);
    }
};

class DefaultRunPictures : public testing::Test {
protected:
    void SetUp() override {
        RunCalculation(
            DefaultTexts(), [] { return false; }, kComma, listing, Surfaces(time, xy, zy));
    }
    TRecordingListing listing;
    TRecordingSurface time{kTimePlotSize.width, kTimePlotSize.height};
    TRecordingSurface xy{kXyPlotSize.width, kXyPlotSize.height};
    TRecordingSurface zy{kZyPlotSize.width, kZyPlotSize.height};
};

// sT = 315 / (1500 * 0.007) is exactly 30: sample i lies on column
// trunc(t * 30 + 30), samples 0 and 1 on column 30, sample 1500 (t = 10.5) on
// column 345, one beyond the surface.
TEST_F(DefaultRunPictures, TimeScaleIsThirtyPixelsPerUnit) {
    const TDefaultTrajectory t;
    ASSERT_EQ(t.X1[1500].t, 10.5);
    std::vector<std::int32_t> columns;
    // The x curve: its move, then one pixel per step, up to the next move.
    for (const TSurfaceOp& op : time.ops) {
        if (op.kind == TSurfaceOp::kMove && !columns.empty())
            break;
        if (op.kind == TSurfaceOp::kMove || op.kind == TSurfaceOp::kPixel)
            columns.push_back(op.x);
    }
    ASSERT_EQ(columns.size(), 1501u);
    EXPECT_EQ(columns[0], 30);
    EXPECT_EQ(columns[1], 30);  // 0.007 * 30 + 30 = 30.21
    EXPECT_EQ(columns[1500], 345);
    // The curves end on column 344; column 345 lies beyond the surface.
    bool curveOnLastColumn = false;
    for (std::int32_t y = 0; y < time.Height(); ++y) {
        const TColor c = time.Pixel(344, y);
        curveOnLastColumn |= c == clRed || c == clBlue || c == clGreen;
    }
    EXPECT_TRUE(curveOnLastColumn);
}

TEST_F(DefaultRunPictures, EverySampleShowsInItsCurveColour) {
    const TDefaultTrajectory t;
    ExpectEveryPointShows(t.X1.data(), t.X2.data(), t.X3.data(), t.lastStep, t.h, t.extremes, time,
                          xy, zy);
}

// z is positive throughout: its scale is 336 / (2 maxX3), and plot 3's curve
// keeps to rows 0 to 168.
TEST_F(DefaultRunPictures, PositiveVariableKeepsToTheUpperHalf) {
    for (std::int32_t y = 169; y < zy.Height(); ++y) {
        for (std::int32_t x = 0; x < zy.Width(); ++x) {
            ASSERT_NE(zy.Pixel(x, y), clGreen) << x << ", " << y;
        }
    }
}

TEST_F(DefaultRunPictures, EachSurfaceIsClearedThenDrawnAndEndsWithItsAxes) {
    EXPECT_EQ(time.ops.front().ToString(), "Fill 0 0 345 249");
    EXPECT_EQ(xy.ops.front().ToString(), "Fill 0 0 618 337");
    EXPECT_EQ(zy.ops.front().ToString(), "Fill 0 0 617 337");
    EXPECT_EQ(time.ops.back().ToString(), "Text 37 0 X");
    EXPECT_EQ(xy.ops.back().ToString(), "Text 316 0 X1");
    EXPECT_EQ(zy.ops.back().ToString(), "Text 315 0 X3");
    EXPECT_EQ(time.PenColor(), clBlack);
}

// All values 0: the listing is complete, and plot 1's scale fails before
// anything is drawn, so all three surfaces stay white.
TEST(RunFailure, AllZeroTrajectoryLeavesTheListingAndBlankSurfaces) {
    TRunTexts texts = DefaultTexts();
    texts.x0 = texts.y0 = texts.z0 = "0";
    TRecordingListing listing;
    TPlotRasters s;
    // Draw something first: the run must blank it.
    s.time.SetPixel(1, 1, clRed);
    try {
        RunCalculation(
            texts, [] { return false; }, kComma, listing, s.All());
        FAIL() << "no failure";
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    EXPECT_EQ(listing.lines, (TLines{"X1.x [ 1500 ]= 0", "X2.x [ 1500 ]= 0", "X3.x [ 1500 ]= 0",
                                     "X.t  [ 1500 ]= 10,5", " "}));
    EXPECT_TRUE(AllWhite(s.time));
    EXPECT_TRUE(AllWhite(s.xy));
    EXPECT_TRUE(AllWhite(s.zy));
}

TEST(RunFailure, StepZeroCompletesTheListingAndLeavesBlankSurfaces) {
    TRunTexts texts = DefaultTexts();
    texts.h = "0";
    TRecordingListing listing;
    TPlotRasters s;
    EXPECT_THROW(RunCalculation(
                     texts, [] { return true; }, kComma, listing, s.All()),
                 EZeroDivide);
    EXPECT_EQ(listing.lines.size(), 7516u);
    EXPECT_TRUE(AllWhite(s.time));
    EXPECT_TRUE(AllWhite(s.xy));
    EXPECT_TRUE(AllWhite(s.zy));
}

}  // namespace
