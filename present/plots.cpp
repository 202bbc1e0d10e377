// DrawPlots: each plot's scales first, then its curves, then its axes; a
// failure leaves the plots before it whole and the later surfaces untouched.
//
// What each piece of speed machinery saves on the three plots of 10^6 steps
// (plots_bench, BM_DrawPlots1e6/drawing:0, about 21 ms of CPU time): the time
// with the piece switched off against the time with all of them, medians of
// CPU time (the machine was shared and busy; wall times spread too widely).
// Rows marked "variant" come from plots_bench's own variants in one process
// (--benchmark_enable_random_interleaving, 10 repetitions); the others from a
// scratch build with that one piece switched off, run back to back with an
// unchanged build, median of 3 pairs.
//   batches drawn by the raster's loops, not operation by operation   x2.6
//     (variant drawing:1)
//   points decided in doubles (point_mapping.h), not in extended       x1.8
//   short segments from a table (short_lines.h), not walked            x1.6
//   column runs on the time plot (hint kColumnRuns), not segments      x1.4
//     (variant drawing:2: x1.36); runs looked for on the phase plots as
//     well, where the hint says not to: x1.3 (variant drawing:3: x1.32)
//   a column's points taken 32 at a time (StaysInColumn)               x1.19
//   the time plot's columns kept from its first curve (time_columns.h) x1.12
//   a polyline wholly on its surface drawn without edge tests          x1.10
#include "present/plots.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "present/axes.h"
#include "present/plot_scale.h"
#include "present/point_mapping.h"
#include "present/time_columns.h"

namespace {

// Points handed to the surface at a time (128 KiB of them): enough that
// the call per chunk does not count.
constexpr std::int64_t kChunkPoints = 16384;

// The curve through P(0) to P(lastStep), drawn chunk by chunk. Each point is
// evaluated once and serves both the pixel and the line. The points go to the
// surface in chunks, which draws them as set pen colour, set pixel, line to,
// one point after the other. mapChunk(first, n, points) maps a chunk in
// doubles and says whether that decided every point; where it did not,
// pointAt maps the chunk again point by point, and a point that fails to
// evaluate ends the curve after the points before it are drawn, just as
// drawing them one by one would. seen(first, points, n) is shown every point
// as it goes to the surface; the hint tells the surface the curve's course.
template <class TPointAt, class TMapChunk, class TSeen>
class TCurve {
public:
    TCurve(TSurface& surface, TColor color, TPolylineHint hint, TPointAt pointAt,
           TMapChunk mapChunk, TSeen seen)
        : surface_(surface),
          color_(color),
          hint_(hint),
          pointAt_(pointAt),
          mapChunk_(mapChunk),
          seen_(seen) {}

    void Start() {
        const TPoint start = pointAt_(0);
        seen_(0, &start, 1);
        surface_.MoveTo(start.x, start.y);
    }

    // Points first to end - 1, at most kChunkPoints of them.
    void Draw(std::int64_t first, std::int64_t end) {
        const auto n = static_cast<std::size_t>(end - first);
        // Grown to the first chunk: a short curve does not clear 128 KiB.
        if (chunk_.size() < n)
            chunk_.resize(n);
        if (mapChunk_(first, n, chunk_.data())) {
            seen_(first, chunk_.data(), n);
            surface_.PolylineTo({chunk_.data(), n}, color_, hint_);
            return;
        }
        std::size_t count = 0;
        try {
            for (std::int64_t i = first; i < end; ++i) {
                const TPoint p = pointAt_(i);
                chunk_[count] = p;
                ++count;
            }
        } catch (...) {
            // Not handled here: the failure goes on once the points before it show.
            seen_(first, chunk_.data(), count);
            surface_.PolylineTo({chunk_.data(), count}, color_, hint_);
            throw;
        }
        seen_(first, chunk_.data(), count);
        surface_.PolylineTo({chunk_.data(), count}, color_, hint_);
    }

private:
    TSurface& surface_;
    TColor color_;
    TPolylineHint hint_;
    TPointAt pointAt_;
    TMapChunk mapChunk_;
    TSeen seen_;
    std::vector<TPoint> chunk_;
};

const auto kUnseen = [](std::int64_t, const TPoint*, std::size_t) {};

// The curve from P(0) to P(lastStep), chunk by chunk.
template <class TCurveOf>
void DrawCurve(std::int32_t lastStep, TCurveOf&& curve) {
    curve.Start();
    for (std::int64_t i = 1; i <= lastStep;) {
        const std::int64_t end =
            std::min<std::int64_t>(std::int64_t{lastStep} + 1, i + kChunkPoints);
        curve.Draw(i, end);
        i = end;
    }
}

// A row or column mapping: coordinate = trunc(c - v * s) or trunc(v * s + c).
struct TRowMapping {
    double cY, sV;
    std::int32_t Of(double v) const { return VerticalPixel(cY, v, sV); }
    TAxisMapping InDoubles() const { return {-sV, cY}; }
};
struct TColumnMapping {
    double sH, cX;
    std::int32_t Of(double v) const { return HorizontalPixel(v, sH, cX); }
    TAxisMapping InDoubles() const { return {sH, cX}; }
};

// A curve of plot 1 whose columns come from the first curve's.
auto TimeCurveInColumns(TSurface& surface, TColor color, const TSample* values,
                        const TTimeColumns& columns, TRowMapping rows) {
    return TCurve(
        surface, color, TPolylineHint::kColumnRuns,
        [values, &columns, rows](std::int64_t i) {
            return TPoint{columns.At(i), rows.Of(values[i].x)};
        },
        [values, &columns, rows](std::int64_t first, std::size_t n, TPoint* points) {
            bool decided = true;
            columns.ForEachRun(
                first, n, [&](std::size_t offset, std::size_t count, std::int32_t x) {
                    decided &= MapValuesInColumn(x, values + first + offset, rows.InDoubles(),
                                                 count, points + offset);
                });
            return decided;
        },
        kUnseen);
}

// A curve of plot 1 with its columns from the times of X1.
template <class TSeen = decltype(kUnseen)>
auto TimeCurve(TSurface& surface, TColor color, const TSample* X1, const TSample* values, double sT,
               TRowMapping rows, TSeen seen = kUnseen) {
    return TCurve(
        surface, color, TPolylineHint::kColumnRuns,
        [=](std::int64_t i) {
            return TPoint{TimePixel(X1[i].t, sT), rows.Of(values[i].x)};
        },
        [=](std::int64_t first, std::size_t n, TPoint* points) {
            return MapTimesToPoints(X1 + first, {sT, 30.0}, values + first, rows.InDoubles(), n,
                                    points);
        },
        seen);
}

// The curve of a phase plot: `vertical` over X2.
auto PhaseCurve(TSurface& surface, TColor color, const TSample* X2, TColumnMapping columns,
                const TSample* vertical, TRowMapping rows) {
    return TCurve(
        surface, color, TPolylineHint::kAnyCourse,
        [=](std::int64_t i) {
            return TPoint{columns.Of(X2[i].x), rows.Of(vertical[i].x)};
        },
        [=](std::int64_t first, std::size_t n, TPoint* points) {
            return MapValuesToPoints(X2 + first, columns.InDoubles(), vertical + first,
                                     rows.InDoubles(), n, points);
        },
        kUnseen);
}

// The scales of a phase plot, in the order its plot computes them.
struct TPhaseScales {
    std::int32_t hw;
    TColumnMapping columns;
    TRowMapping rows;
};

// The scales of a phase plot of a variable with the given extremes over X2.
// Plot 2 computes its horizontal scale first and plot 3 its vertical one:
// where both fail, the order decides which failure shows.
TPhaseScales PhaseScales(const TSurface& surface, const TExtremes& extremes, double maxV,
                         double minV, bool horizontalFirst) {
    // hw and hh are whole pixels; the centre is that pixel as a real.
    const std::int32_t hw = surface.Width() / 2;
    const std::int32_t hh = surface.Height() / 2;
    const auto horizontal = [&] { return FitScale(2.0 * hw, extremes.maxX2, extremes.minX2); };
    const auto vertical = [&] { return FitScale(2.0 * hh, maxV, minV); };
    double sH = 0.0;
    double sV = 0.0;
    if (horizontalFirst) {
        sH = horizontal();
        sV = vertical();
    } else {
        sV = vertical();
        sH = horizontal();
    }
    return {hw, {sH, static_cast<double>(hw)}, {static_cast<double>(hh), sV}};
}

// What sets the two phase plots apart besides their curve's colour.
struct TPhaseAxis {
    double maxV, minV;  // the extremes of the vertical variable
    bool horizontalFirst;
    const char* label;
};

// The curve of `vertical` over X2 with its axes.
void DrawPhasePlot(TSurface& surface, TColor color, const TSample* X2, const TSample* vertical,
                   std::int32_t lastStep, const TExtremes& extremes, const TPhaseAxis& axis) {
    const TPhaseScales scales =
        PhaseScales(surface, extremes, axis.maxV, axis.minV, axis.horizontalFirst);
    DrawCurve(lastStep, PhaseCurve(surface, color, X2, scales.columns, vertical, scales.rows));
    DrawAxes(surface, scales.hw, "X2", axis.label);
}

}  // namespace

void DrawTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot) {
    const std::int32_t hh = timePlot.Height() / 2;
    const double sT = TimeScale(timePlot.Width(), lastStep, h);
    const TRowMapping timeRows{static_cast<double>(hh),
                               FitScale(2.0 * hh, extremes.maxAll, extremes.minAll)};

    // All three curves of plot 1 take their times from X1; the arrays hold
    // equal times. The first curve maps them and records their columns, and a
    // failing time ends the plot there, so the other two find every column
    // recorded.
    TTimeColumns columns;
    auto red = TimeCurve(timePlot, clRed, X1, X1, sT, timeRows,
                         [&](std::int64_t first, const TPoint* points, std::size_t n) {
                             columns.Record(first, points, n);
                         });
    DrawCurve(lastStep, red);

    if (columns.Kept()) {
        DrawCurve(lastStep, TimeCurveInColumns(timePlot, clBlue, X2, columns, timeRows));
        DrawCurve(lastStep, TimeCurveInColumns(timePlot, clGreen, X3, columns, timeRows));
    } else {
        DrawCurve(lastStep, TimeCurve(timePlot, clBlue, X1, X2, sT, timeRows));
        DrawCurve(lastStep, TimeCurve(timePlot, clGreen, X1, X3, sT, timeRows));
    }
    DrawAxes(timePlot, 30, "T", "X");
}

void DrawXyPlot(const TSample* X1, const TSample* X2, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& xyPlot) {
    DrawPhasePlot(xyPlot, clBlue, X2, X1, lastStep, extremes,
                  {extremes.maxX1, extremes.minX1, true, "X1"});
}

void DrawZyPlot(const TSample* X2, const TSample* X3, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& zyPlot) {
    DrawPhasePlot(zyPlot, clGreen, X2, X3, lastStep, extremes,
                  {extremes.maxX3, extremes.minX3, false, "X3"});
}

void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot) {
    DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timePlot);
    DrawXyPlot(X1, X2, lastStep, extremes, xyPlot);
    DrawZyPlot(X2, X3, lastStep, extremes, zyPlot);
}
