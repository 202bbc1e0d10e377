// The preview of a moving frame: a long phase line keeps evenly spaced
// stretches of its own consecutive points from its first to its last, so it
// draws only pixels of the whole line and most of them; what is cheap to draw
// whole stays whole; lines share the limit by their lengths.
#include "present/explorer/preview_curves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "present/explorer/plot_row_source.h"
#include "present/explorer/view_drawing.h"
#include "present/raster/raster_surface.h"
#include "tests/present/explorer/view_fixtures.h"

namespace {

constexpr std::size_t kTimeRow = 0;
constexpr std::size_t kPhaseRow = 1;

// The row source is a temporary that dies on return, while a curve carries plain pointers and
// strides. Callers therefore keep the run alive for as long as they read the curves.
std::vector<TViewCurve> CurvesOf(std::size_t row, const TViewRun& run) {
    return TPlotRowSource(kPlotRows[row]).Curves(run);
}

// Where the stretch's first point lies in the line: its index.
std::int64_t IndexIn(const TViewCurve& line, const TViewCurve& stretch) {
    // The pointer difference counts doubles, so dividing by the stride gives points: with a stride
    // of 2, a difference of 200 is index 100. Both curves must point into the same array, as
    // subtracting pointers into different arrays is undefined.
    return (stretch.u - line.u) / line.uStride;
}

TEST(PreviewCurves, LongLineKeepsEvenStretchesOfItsOwnPointsFromFirstToLast) {
    const auto run = MakeLorenzViewRun(100000);
    const std::vector<TViewCurve> curves = CurvesOf(kPhaseRow, *run);
    ASSERT_EQ(curves.size(), 1U);
    const TViewCurve& line = curves[0];
    std::vector<TViewCurve> preview;
    ASSERT_TRUE(PreviewCurves(curves, 6400, preview));
    // Fatal, because preview.front() below needs at least one stretch.
    ASSERT_EQ(preview.size(), static_cast<std::size_t>(kPreviewStretches));
    std::int64_t total = 0;
    // One past the last point of the stretch before. Starting at 0, it also rejects a first index
    // below the line's start.
    std::int64_t previousEnd = 0;
    for (std::size_t s = 0; s < preview.size(); ++s) {
        SCOPED_TRACE(s);
        const TViewCurve& stretch = preview[s];
        const std::int64_t first = IndexIn(line, stretch);
        total += stretch.n;
        EXPECT_EQ(stretch.n, 100);
        EXPECT_EQ(stretch.color, line.color);
        // Equality passes: stretches may touch, but not share a point.
        EXPECT_GE(first, previousEnd) << "stretches overlap or go back";
        for (std::int64_t i = 0; i < stretch.n; ++i) {
            // Exact equality is right for doubles here, since a stretch views the line's own
            // values and computes none.
            ASSERT_EQ(stretch.U(i), line.U(first + i));
            ASSERT_EQ(stretch.V(i), line.V(first + i));
        }
        previousEnd = first + stretch.n;
    }
    EXPECT_EQ(IndexIn(line, preview.front()), 0);
    EXPECT_EQ(previousEnd, line.n) << "the last stretch ends at the last point";
    EXPECT_LE(total, 6400);
}

TEST(PreviewCurves, DrawsOnlyPixelsOfTheWholeLineAndMostOfThem) {
    const auto run = MakeLorenzViewRun(200000);
    const TPlotRowSource source(kPlotRows[kPhaseRow]);
    const std::vector<TViewCurve> curves = source.Curves(*run);
    // One frame, fitted to the whole run, serves both drawings, so equal pixel indices mean the
    // same place.
    const TViewFrame fit = source.Fit(*run, 800, 500);
    std::vector<TViewCurve> preview;
    ASSERT_TRUE(PreviewCurves(curves, 40000, preview));
    TRasterSurface whole(800, 500);
    DrawViewCurves(whole, fit, curves);
    TRasterSurface shown(800, 500);
    DrawViewCurves(shown, fit, preview);
    std::int64_t wholeCurve = 0, shownCurve = 0, outside = 0;
    for (std::size_t i = 0; i < whole.Pixels().size(); ++i) {
        const bool inWhole = whole.Pixels()[i] != clWhite;
        const bool inShown = shown.Pixels()[i] != clWhite;
        wholeCurve += inWhole ? 1 : 0;
        shownCurve += inShown ? 1 : 0;
        // A segment joining the end of one stretch to the start of the next would cut across the
        // attractor and show up here.
        outside += inShown && !inWhole ? 1 : 0;
    }
    EXPECT_EQ(outside, 0);
    // A fifth of the points, spread over the whole run, cover most of what
    // the attractor covers.
    EXPECT_GT(shownCurve * 2, wholeCurve);
}

TEST(PreviewCurves, WhatIsCheapWholeStaysWhole) {
    // 50000 steps give 50001 points, as step 0 counts too. The last case's limit is thus exactly
    // the line's length, while 1000 is far below it and leaves only the kind of curve to keep the
    // others whole.
    const auto run = MakeLorenzViewRun(50000);
    std::vector<TViewCurve> dots = CurvesOf(kPhaseRow, *run);
    dots[0].dots = true;
    std::vector<TViewCurve> picked = CurvesOf(kPhaseRow, *run);
    // The curve takes only a pointer to these entries, one per point, so the vector has to outlive
    // the cases.
    const std::vector<std::int32_t> steps(static_cast<std::size_t>(picked[0].n), 0);
    picked[0].steps = steps.data();
    const struct {
        const char* name;
        std::vector<TViewCurve> curves;
        std::int64_t limit;
    } cases[] = {
        {"lines against time, drawn by pixel columns", CurvesOf(kTimeRow, *run), 1000},
        {"dots", dots, 1000},
        {"points picked by step", picked, 1000},
        {"a line within the limit", CurvesOf(kPhaseRow, *run), 50001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one placeholder curve, so that clearing or appending before the refusal
        // would change the size.
        std::vector<TViewCurve> preview{TViewCurve{}};
        EXPECT_FALSE(PreviewCurves(c.curves, c.limit, preview));
        EXPECT_EQ(preview.size(), 1U) << "left untouched";
    }
}

TEST(PreviewCurves, LinesShareTheLimitByTheirLengths) {
    const auto run = MakeLorenzViewRun(80000);
    TViewCurve longLine = CurvesOf(kPhaseRow, *run)[0];
    TViewCurve shortLine = longLine;
    // Cutting n keeps the first 20001 of 80001 points, a ratio of about 4.
    shortLine.n = 20001;
    // Stretches keep their line's colour, which tells the two apart below. The short line was
    // copied earlier and so keeps the old colour.
    longLine.color = clRed;
    std::vector<TViewCurve> preview;
    ASSERT_TRUE(PreviewCurves({longLine, shortLine}, 12800, preview));
    std::int64_t longPoints = 0, shortPoints = 0;
    for (const TViewCurve& c : preview)
        (c.color == clRed ? longPoints : shortPoints) += c.n;
    // Shares by length would be near 10240 and 2560 points; the tolerance leaves room for rounding
    // to whole points.
    EXPECT_NEAR(static_cast<double>(longPoints) / static_cast<double>(shortPoints), 4.0, 0.1);
    EXPECT_LE(longPoints + shortPoints, 12800);
}

}  // namespace
