// The explorer's drawing: at the main window's own mapping and size, a view's
// curves are the plot's curves pixel for pixel; repeated pixels change
// nothing; the marks, the replay's tail and the ticks land where the frame
// puts them; a curve that does not map breaks instead of failing.
#include "present/explorer/view_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/extremes.h"
#include "present/explorer/curve_mapping.h"
#include "present/explorer/plot_row_source.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"
#include "tests/present/explorer/view_fixtures.h"

namespace {

// The curves of a plot as the main window draws them, without its axes.
TRasterSurface MainWindowCurves(const TPlotRow& row, const TViewRun& run) {
    TExtremes extremes{};
    FindExtremes(run.X1.data(), run.X2.data(), run.X3.data(), run.lastStep, extremes);
    FindOverallExtremes(extremes);
    TRasterSurface surface(row.size.width, row.size.height);
    TPlot plot(row, run.Samples(), extremes, surface);
    for (int c = 0; c < plot.Curves(); ++c) {
        for (std::int64_t piece = 0; piece < CurvePieces(run.lastStep); ++piece)
            plot.DrawPiece(c, piece, surface);
    }
    return surface;
}

std::int64_t CountColor(const TRasterSurface& s, TColor color) {
    std::int64_t n = 0;
    for (const TColor c : s.Pixels())
        n += c == color ? 1 : 0;
    return n;
}

TEST(DrawViewCurves, AtTheFitAndPlotSizeAreTheMainWindowsPixels) {
    // Long enough to fill several batches of points.
    const auto run = MakeLorenzViewRun(40000);
    for (const TPlotRow& row : kPlotRows) {
        SCOPED_TRACE(row.control);
        const TPlotRowSource source(row);
        const TViewFrame fit = source.Fit(*run, row.size.width, row.size.height);
        TRasterSurface view(row.size.width, row.size.height);
        DrawViewCurves(view, fit, source.Curves(*run));
        const TRasterSurface plot = MainWindowCurves(row, *run);
        EXPECT_EQ(view.Pixels(), plot.Pixels());
        EXPECT_GT(CountColor(view, clWhite), 0);
    }
}

// A raster that takes every batch one operation at a time.
class TOneByOneSurface : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        TSurface::PolylineTo(points, color, hint);  // NOLINT(bugprone-parent-virtual-call)
    }
};

TEST(DrawViewCurves, ZoomedAndPannedAreEveryPointDrawnOneByOne) {
    const auto run = MakeLorenzViewRun(30000);
    const TPlotRowSource source(kPlotRows[1]);
    const std::vector<TViewCurve> curves = source.Curves(*run);
    const TViewFrame fit = source.Fit(*run, 400, 300);
    const TViewFrame frames[] = {fit.Zoomed(8.0, 100.0, 200.0), fit.Zoomed(40.0, 300.0, 50.0),
                                 fit.Panned(350.0, -120.0)};
    for (const TViewFrame& f : frames) {
        TRasterSurface drawn(400, 300);
        DrawViewCurves(drawn, f, curves);
        // Every point mapped exactly and handed over one operation at a time.
        TOneByOneSurface expected(400, 300);
        std::vector<TPoint> points;
        for (std::int64_t i = 0; i < curves[0].n; ++i) {
            TPoint p{};
            ASSERT_TRUE(MapCurvePointExactly(curves[0], i, f.columns, f.rows, p));
            points.push_back(p);
        }
        expected.MoveTo(points[0].x, points[0].y);
        expected.PolylineTo({points.data() + 1, points.size() - 1}, clBlue,
                            TPolylineHint::kAnyCourse);
        EXPECT_EQ(drawn.Pixels(), expected.Pixels());
        EXPECT_GT(CountColor(drawn, clBlue), 100);
    }
}

// A raster that counts its polylines: the columns draw none.
class TPolylineCounter : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        ++polylines;
        TRasterSurface::PolylineTo(points, color, hint);
    }
    int polylines = 0;
};

// The curves without their summaries: every point drawn.
std::vector<TViewCurve> EveryPoint(std::vector<TViewCurve> curves) {
    for (TViewCurve& c : curves)
        c.summary = nullptr;
    return curves;
}

TEST(DrawViewCurves, TimeViewByColumnsIsEveryPointDrawn) {
    // About 30 points a column at the fit; zoomed and panned so that the
    // curves leave the surface on either side, or cross it in few points.
    const auto run = MakeLorenzViewRun(60000);
    const TPlotRowSource source(kPlotRows[0]);
    const std::vector<TViewCurve> curves = source.Curves(*run);
    const std::vector<TViewCurve> exact = EveryPoint(curves);
    const TViewFrame fit = source.Fit(*run, 800, 500);
    const struct {
        const char* name;
        TViewFrame frame;
        bool byColumns;
    } cases[] = {
        {"fit", fit, true},
        {"zoomed 4 times", fit.Zoomed(4.0, 400.0, 250.0), true},
        {"zoomed 8 times about the top", fit.Zoomed(8.0, 10.0, 20.0), true},
        {"panned left", fit.Panned(-300.0, 40.0), true},
        {"panned right", fit.Panned(500.0, -90.0), true},
        {"zoomed 100 times: few points a column", fit.Zoomed(100.0, 300.0, 250.0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPolylineCounter byColumns(800, 500);
        DrawViewCurves(byColumns, c.frame, curves);
        EXPECT_EQ(byColumns.polylines == 0, c.byColumns);
        TRasterSurface everyPoint(800, 500);
        DrawViewCurves(everyPoint, c.frame, exact);
        EXPECT_EQ(byColumns.Pixels(), everyPoint.Pixels());
        EXPECT_EQ(byColumns.PositionX(), everyPoint.PositionX());
        EXPECT_EQ(byColumns.PositionY(), everyPoint.PositionY());
        EXPECT_GT(CountColor(byColumns, clWhite), 0);
    }
    // A copy of every other point has other strides, which its summary does
    // not match: drawn point by point, as it was.
    std::vector<TViewCurve> thinned = curves;
    for (TViewCurve& c : thinned) {
        c.uStride *= 2;
        c.vStride *= 2;
        c.n = (c.n + 1) / 2;
    }
    TRasterSurface a(800, 500);
    DrawViewCurves(a, fit, thinned);
    TRasterSurface b(800, 500);
    DrawViewCurves(b, fit, EveryPoint(thinned));
    EXPECT_EQ(a.Pixels(), b.Pixels());
}

TEST(DrawViewCurves, TimeViewWithAValueNotFiniteIsDrawnPointByPoint) {
    const auto run = MakeLorenzViewRun(20000);
    run->X1[7000].x = NAN;
    const TPlotRowSource source(kPlotRows[0]);
    const std::vector<TViewCurve> curves = source.Curves(*run);
    const TViewFrame f = source.Fit(*run, 400, 300);
    TRasterSurface drawn(400, 300);
    DrawViewCurves(drawn, f, curves);
    TRasterSurface everyPoint(400, 300);
    DrawViewCurves(everyPoint, f, EveryPoint(curves));
    EXPECT_EQ(drawn.Pixels(), everyPoint.Pixels());
}

TEST(DrawViewCurves, RepeatedPointsAndDotsDrawWhatTheOperationsDraw) {
    const double u[] = {0.0, 0.01, 0.02, 5.0, 5.001, 9.0};
    const double v[] = {0.0, 0.0, 0.01, 3.0, 3.0, 9.0};
    const TViewFrame f = FitFrame({0.0, 10.0, 0.0, 10.0}, 50, 50, 0);
    for (const bool dots : {false, true}) {
        SCOPED_TRACE(dots ? "dots" : "lines");
        TViewCurve curve{u, 1, v, 1, 6, clBlue, dots};
        TRasterSurface drawn(50, 50);
        DrawViewCurves(drawn, f, {&curve, 1});
        // The same points one operation at a time, none left out.
        TRasterSurface oneByOne(50, 50);
        const auto at = [&](int i) {
            return TPoint{static_cast<std::int32_t>(f.Column(u[i])),
                          static_cast<std::int32_t>(f.Row(v[i]))};
        };
        oneByOne.MoveTo(at(0).x, at(0).y);
        for (int i = dots ? 0 : 1; i < 6; ++i) {
            if (dots) {
                oneByOne.SetPixel(at(i).x, at(i).y, clBlue);
            } else {
                oneByOne.SetPenColor(clBlue);
                oneByOne.SetPixel(at(i).x, at(i).y, clBlue);
                oneByOne.LineTo(at(i).x, at(i).y);
            }
        }
        EXPECT_EQ(drawn.Pixels(), oneByOne.Pixels());
    }
}

TEST(DrawViewCurves, PointThatDoesNotMapBreaksTheCurveInsteadOfFailing) {
    const double u[] = {1.0, 2.0, NAN, 7.0, 8.0};
    const double v[] = {1.0, 2.0, 5.0, 7.0, 8.0};
    const TViewCurve curve{u, 1, v, 1, 5, clRed};
    const TViewFrame f = FitFrame({0.0, 9.0, 0.0, 9.0}, 10, 10, 0);
    TRasterSurface s(10, 10);
    EXPECT_NO_THROW(DrawViewCurves(s, f, {&curve, 1}));
    // Both pieces drawn, nothing between 2 and 7.
    EXPECT_EQ(s.Pixel(1, 8), clRed);
    EXPECT_EQ(s.Pixel(7, 2), clRed);
    EXPECT_EQ(s.Pixel(4, 5), clWhite);
}

TEST(DrawView, MarksReplayAndTicksLandWhereTheFrameSays) {
    const auto run = MakeLorenzViewRun(3000);
    const TPlotRowSource source(kPlotRows[1]);  // X1 against X2
    const std::vector<TViewCurve> curves = source.Curves(*run);
    const std::vector<TViewMark> marks = source.Marks(*run);
    ASSERT_EQ(marks.size(), 3U);  // O, C+, C-
    TViewPicture picture{source.Fit(*run, 600, 400), curves, marks, "X2", "X1"};
    picture.replayStep = 2000;
    TRasterSurface s(600, 400);
    DrawView(s, picture);
    const TViewFrame f = picture.frame;
    // C+ = (sqrt(81), sqrt(81)): its cross is drawn through its centre.
    const double c = std::sqrt(3.0 * 27.0);
    EXPECT_EQ(s.Pixel(static_cast<std::int32_t>(f.Column(c)), static_cast<std::int32_t>(f.Row(c))),
              0x800080U);
    // The replay point at step 2000, ringed in black about the curve's colour.
    const auto x = static_cast<std::int32_t>(std::floor(f.Column(run->X2[2000].x)));
    const auto y = static_cast<std::int32_t>(std::floor(f.Row(run->X1[2000].x)));
    EXPECT_EQ(s.Pixel(x, y), clBlue);
    EXPECT_EQ(s.Pixel(x + 3, y), clBlack);
    // A tick at u = 0 on the bottom edge, in black.
    EXPECT_EQ(s.Pixel(static_cast<std::int32_t>(std::floor(f.Column(0.0))), 395), clBlack);
    // A redraw gives the same pixels: nothing depends on the last picture.
    const std::vector<TColor> first = s.Pixels();
    DrawView(s, picture);
    EXPECT_EQ(s.Pixels(), first);
}

TEST(DrawView, TimeViewMarksEquilibriaAsLevels) {
    const auto run = MakeLorenzViewRun(100);
    const TPlotRowSource source(kPlotRows[0]);
    const std::vector<TViewMark> marks = source.Marks(*run);
    std::vector<double> levels;
    for (const TViewMark& m : marks) {
        EXPECT_TRUE(m.level);
        levels.push_back(m.v);
    }
    const double c = std::sqrt(81.0);
    EXPECT_EQ(levels, (std::vector<double>{0.0, c, 27.0, -c}));
}

TEST(FadedColor, FadesFromTheColourTowardWhite) {
    EXPECT_EQ(FadedColor(clBlue, 0, 150), clBlue);
    EXPECT_EQ(FadedColor(clBlack, 75, 149), 0x808080U);
    const TColor old = FadedColor(clRed, 149, 150);
    EXPECT_GT(old >> 8 & 0xFF, 250U);
}

}  // namespace
