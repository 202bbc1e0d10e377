// DrawPlots: each plot's scales first, then its curves, then its axes; a
// failure leaves the plots before it whole and the later surfaces untouched.
#include "present/plots.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "present/axes.h"
#include "present/plot_scale.h"
#include "present/point_mapping.h"
#include "present/time_columns.h"

namespace {

// Points handed to the surface at a time: enough that the call per chunk
// does not count, few enough to sit on the stack (8 KiB).
constexpr std::int64_t kChunkPoints = 1024;

// The curve through P(0) to P(lastStep). Each point is evaluated once and
// serves both the pixel and the line. The points go to the surface in chunks,
// which draws them as set pen colour, set pixel, line to, one point after the
// other. mapChunk(first, n, points) maps a chunk in doubles and says whether
// that decided every point; where it did not, pointAt maps the chunk again
// point by point, and a point that fails to evaluate ends the curve after the
// points before it are drawn, just as drawing them one by one would. seen
// (first, points, n) is shown every point as it goes to the surface.
template <class TPointAt, class TMapChunk, class TSeen>
void DrawPolyline(TSurface& surface, std::int32_t lastStep, TColor color, TPointAt pointAt,
                  TMapChunk mapChunk, TSeen seen) {
    const TPoint start = pointAt(0);
    seen(0, &start, 1);
    surface.MoveTo(start.x, start.y);
    std::array<TPoint, kChunkPoints> chunk;
    std::int64_t i = 1;
    while (i <= lastStep) {
        const std::int64_t end =
            std::min<std::int64_t>(std::int64_t{lastStep} + 1, i + kChunkPoints);
        const auto n = static_cast<std::size_t>(end - i);
        if (mapChunk(i, n, chunk.data())) {
            seen(i, chunk.data(), n);
            surface.PolylineTo({chunk.data(), n}, color);
            i = end;
            continue;
        }
        const std::int64_t first = i;
        std::size_t count = 0;
        try {
            for (; i < end; ++i) {
                const TPoint p = pointAt(i);
                chunk[count] = p;
                ++count;
            }
        } catch (...) {
            // Not handled here: the failure goes on once the points before it show.
            seen(first, chunk.data(), count);
            surface.PolylineTo({chunk.data(), count}, color);
            throw;
        }
        seen(first, chunk.data(), count);
        surface.PolylineTo({chunk.data(), count}, color);
    }
}

void DrawTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& surface) {
    const std::int32_t hh = surface.Height() / 2;
    const double cY = hh;
    const double sT = TimeScale(surface.Width(), lastStep, h);
    const double sV = FitScale(2.0 * hh, extremes.maxAll, extremes.minAll);
    // All three curves take their times from X1; the arrays hold equal times.
    // The first curve maps them and records their columns, and a failing time
    // ends the plot there, so the other two find every column recorded.
    TTimeColumns columns;
    DrawPolyline(
        surface, lastStep, clRed,
        [&](std::int64_t i) {
            return TPoint{TimePixel(X1[i].t, sT), VerticalPixel(cY, X1[i].x, sV)};
        },
        [&](std::int64_t first, std::size_t n, TPoint* points) {
            return MapTimesToPoints(X1 + first, {sT, 30.0}, X1 + first, {-sV, cY}, n, points);
        },
        [&](std::int64_t first, const TPoint* points, std::size_t n) {
            columns.Record(first, points, n);
        });
    const auto curve = [&](const TSample* values, TColor color) {
        if (!columns.Kept()) {
            DrawPolyline(
                surface, lastStep, color,
                [&](std::int64_t i) {
                    return TPoint{TimePixel(X1[i].t, sT), VerticalPixel(cY, values[i].x, sV)};
                },
                [&](std::int64_t first, std::size_t n, TPoint* points) {
                    return MapTimesToPoints(X1 + first, {sT, 30.0}, values + first, {-sV, cY}, n,
                                            points);
                },
                [](std::int64_t, const TPoint*, std::size_t) {});
            return;
        }
        DrawPolyline(
            surface, lastStep, color,
            [&](std::int64_t i) {
                return TPoint{columns.At(i), VerticalPixel(cY, values[i].x, sV)};
            },
            [&](std::int64_t first, std::size_t n, TPoint* points) {
                columns.Fill(first, n, points);
                return MapValuesToRows(values + first, {-sV, cY}, n, points);
            },
            [](std::int64_t, const TPoint*, std::size_t) {});
    };
    curve(X2, clBlue);
    curve(X3, clGreen);
    DrawAxes(surface, 30, "T", "X");
}

// One curve of `vertical` over X2; the caller has fixed the order of the scales.
void DrawPhaseCurve(const TSample* X2, const TSample* vertical, std::int32_t lastStep, double sH,
                    double sV, TColor color, TSurface& surface) {
    // hw and hh are whole pixels; the centre is that pixel as a real.
    const std::int32_t hw = surface.Width() / 2;
    const std::int32_t hh = surface.Height() / 2;
    const double cX = hw;
    const double cY = hh;
    DrawPolyline(
        surface, lastStep, color,
        [&](std::int64_t i) {
            return TPoint{HorizontalPixel(X2[i].x, sH, cX), VerticalPixel(cY, vertical[i].x, sV)};
        },
        [&](std::int64_t first, std::size_t n, TPoint* points) {
            return MapValuesToPoints(X2 + first, {sH, cX}, vertical + first, {-sV, cY}, n, points);
        },
        [](std::int64_t, const TPoint*, std::size_t) {});
}

}  // namespace

void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot) {
    DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timePlot);

    {
        // x over y: the horizontal scale is computed first.
        const std::int32_t hw = xyPlot.Width() / 2;
        const std::int32_t hh = xyPlot.Height() / 2;
        const double sH = FitScale(2.0 * hw, extremes.maxX2, extremes.minX2);
        const double sV = FitScale(2.0 * hh, extremes.maxX1, extremes.minX1);
        DrawPhaseCurve(X2, X1, lastStep, sH, sV, clBlue, xyPlot);
        DrawAxes(xyPlot, hw, "X2", "X1");
    }
    {
        // z over y: here the vertical scale comes first.
        const std::int32_t hw = zyPlot.Width() / 2;
        const std::int32_t hh = zyPlot.Height() / 2;
        const double sV = FitScale(2.0 * hh, extremes.maxX3, extremes.minX3);
        const double sH = FitScale(2.0 * hw, extremes.maxX2, extremes.minX2);
        DrawPhaseCurve(X2, X3, lastStep, sH, sV, clGreen, zyPlot);
        DrawAxes(zyPlot, hw, "X2", "X3");
    }
}
