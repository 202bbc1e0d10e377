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
#include <bit>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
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
    TCurve(TColor color, TPolylineHint hint, TPointAt pointAt, TMapChunk mapChunk, TSeen seen)
        : color_(color),
          hint_(hint),
          pointAt_(std::move(pointAt)),
          mapChunk_(std::move(mapChunk)),
          seen_(std::move(seen)) {}

    void Start(TSurface& surface) {
        const TPoint start = pointAt_(0);
        seen_(0, &start, 1);
        surface.MoveTo(start.x, start.y);
    }

    // Points first to end - 1, at most kChunkPoints of them.
    void Draw(TSurface& surface, std::int64_t first, std::int64_t end) {
        std::exception_ptr failure;
        const std::size_t count = Map(first, end, failure);
        // A failure goes on once the points before it show.
        seen_(first, chunk_.data(), count);
        surface.PolylineTo({chunk_.data(), count}, color_, hint_);
        if (failure)
            std::rethrow_exception(failure);
    }

    // Points first - 1 to end - 1 on a layer: the pen goes to the first of
    // them, the line on through the rest. Where one of them fails, nothing
    // is drawn and the answer is false.
    bool DrawOnLayer(TSurface& layer, std::int64_t first, std::int64_t end) {
        std::exception_ptr failure;
        const std::size_t count = Map(first - 1, end, failure);
        if (failure)
            return false;
        seen_(first, chunk_.data() + 1, count - 1);
        layer.MoveTo(chunk_[0].x, chunk_[0].y);
        layer.PolylineTo({chunk_.data() + 1, count - 1}, color_, hint_);
        return true;
    }

private:
    TColor color_;
    TPolylineHint hint_;
    TPointAt pointAt_;
    TMapChunk mapChunk_;
    TSeen seen_;
    std::vector<TPoint> chunk_;

    // Points first to end - 1 into the chunk: in doubles where they decide
    // every point, else one by one up to the first that fails, which goes
    // into failure. Returns how many were mapped.
    std::size_t Map(std::int64_t first, std::int64_t end, std::exception_ptr& failure) {
        const auto n = static_cast<std::size_t>(end - first);
        // Grown to the first chunk: a short curve does not clear 128 KiB.
        if (chunk_.size() < n)
            chunk_.resize(n);
        if (mapChunk_(first, n, chunk_.data()))
            return n;
        std::size_t count = 0;
        try {
            for (std::int64_t i = first; i < end; ++i) {
                chunk_[count] = pointAt_(i);
                ++count;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        return count;
    }
};

struct TUnseen {
    void operator()(std::int64_t /*first*/, const TPoint* /*points*/, std::size_t /*n*/) const {}
};

// The chunks of a curve of lastStep + 1 points: chunk c holds points 1 + c *
// kChunkPoints on, up to kChunkPoints of them; P(0) only starts the curve.
std::int64_t ChunkCount(std::int32_t lastStep) {
    return (std::int64_t{lastStep} + kChunkPoints - 1) / kChunkPoints;
}
std::int64_t ChunkFirst(std::int64_t chunk) {
    return 1 + chunk * kChunkPoints;
}
std::int64_t ChunkEnd(std::int64_t chunk, std::int32_t lastStep) {
    return std::min<std::int64_t>(std::int64_t{lastStep} + 1, ChunkFirst(chunk + 1));
}

// The curve from P(0) to P(lastStep), chunk by chunk.
template <class TCurveOf>
void DrawCurve(TSurface& surface, std::int32_t lastStep, TCurveOf&& curve) {
    curve.Start(surface);
    for (std::int64_t c = 0; c < ChunkCount(lastStep); ++c)
        curve.Draw(surface, ChunkFirst(c), ChunkEnd(c, lastStep));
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
auto TimeCurveInColumns(TColor color, const TSample* values, const TTimeColumns& columns,
                        TRowMapping rows) {
    return TCurve(
        color, TPolylineHint::kColumnRuns,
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
        TUnseen{});
}

// A point of a curve of plot 1, its column from the time of X1, in extended
// arithmetic; and a chunk of them in doubles.
struct TTimePointAt {
    const TSample* X1;
    double sT;
    const TSample* values;
    TRowMapping rows;
    TPoint operator()(std::int64_t i) const {
        return TPoint{TimePixel(X1[i].t, sT), rows.Of(values[i].x)};
    }
};
struct TTimeChunkAt {
    const TSample* X1;
    double sT;
    const TSample* values;
    TRowMapping rows;
    bool operator()(std::int64_t first, std::size_t n, TPoint* points) const {
        return MapTimesToPoints(X1 + first, {sT, 30.0}, values + first, rows.InDoubles(), n,
                                points);
    }
};

// A curve of plot 1 with its columns from the times of X1.
template <class TSeen = TUnseen>
auto TimeCurve(TColor color, const TSample* X1, const TSample* values, double sT, TRowMapping rows,
               TSeen seen = {}) {
    return TCurve<TTimePointAt, TTimeChunkAt, TSeen>(
        color, TPolylineHint::kColumnRuns, {X1, sT, values, rows}, {X1, sT, values, rows}, seen);
}

// Plot 1's scales, in the order the plot computes them: time, then rows.
struct TTimeScales {
    double sT;
    TRowMapping rows;
};
TTimeScales TimeScales(const TSurface& surface, std::int32_t lastStep, double h,
                       const TExtremes& extremes) {
    const std::int32_t hh = surface.Height() / 2;
    const double sT = TimeScale(surface.Width(), lastStep, h);
    return {sT, {static_cast<double>(hh), FitScale(2.0 * hh, extremes.maxAll, extremes.minAll)}};
}

// Scales that map every value alike: the same bits, -0 and NaN included.
bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A point of a phase plot's curve, `vertical` over X2, in extended arithmetic.
struct TPhasePointAt {
    const TSample* X2;
    TColumnMapping columns;
    const TSample* vertical;
    TRowMapping rows;
    TPoint operator()(std::int64_t i) const {
        return TPoint{columns.Of(X2[i].x), rows.Of(vertical[i].x)};
    }
};

// A chunk of the same curve in doubles.
struct TPhaseChunkAt {
    const TSample* X2;
    TColumnMapping columns;
    const TSample* vertical;
    TRowMapping rows;
    bool operator()(std::int64_t first, std::size_t n, TPoint* points) const {
        return MapValuesToPoints(X2 + first, columns.InDoubles(), vertical + first,
                                 rows.InDoubles(), n, points);
    }
};

using TPhaseCurve = TCurve<TPhasePointAt, TPhaseChunkAt, TUnseen>;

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

// What sets the two phase plots apart.
struct TPhaseAxis {
    TColor color;
    const TSample* vertical;
    double maxV, minV;  // the extremes of the vertical variable
    bool horizontalFirst;
    const char* label;
};

TPhaseAxis AxisOf(TPhasePlot::TVertical vertical, const TSample* X1, const TSample* X3,
                  const TExtremes& extremes) {
    if (vertical == TPhasePlot::TVertical::kX1)
        return {clBlue, X1, extremes.maxX1, extremes.minX1, true, "X1"};
    return {clGreen, X3, extremes.maxX3, extremes.minX3, false, "X3"};
}

}  // namespace

struct TPhasePlot::TParts {
    std::int32_t lastStep;
    TPhaseScales scales;
    const char* label;
    TPhaseCurve curve;
};

TPhasePlot::TPhasePlot(TVertical vertical, const TSample* X1, const TSample* X2, const TSample* X3,
                       std::int32_t lastStep, const TExtremes& extremes, const TSurface& surface) {
    const TPhaseAxis axis = AxisOf(vertical, X1, X3, extremes);
    const TPhaseScales scales =
        PhaseScales(surface, extremes, axis.maxV, axis.minV, axis.horizontalFirst);
    parts_ = std::make_unique<TParts>(TParts{
        lastStep, scales, axis.label,
        TPhaseCurve(axis.color, TPolylineHint::kAnyCourse,
                    TPhasePointAt{X2, scales.columns, axis.vertical, scales.rows},
                    TPhaseChunkAt{X2, scales.columns, axis.vertical, scales.rows}, TUnseen{})});
}

TPhasePlot::~TPhasePlot() = default;

void TPhasePlot::DrawPiece(std::int64_t piece, TSurface& surface) {
    if (piece == 0)
        parts_->curve.Start(surface);
    parts_->curve.Draw(surface, ChunkFirst(piece), ChunkEnd(piece, parts_->lastStep));
}

bool TPhasePlot::DrawPieceOnLayer(std::int64_t piece, TSurface& layer) {
    return parts_->curve.DrawOnLayer(layer, ChunkFirst(piece), ChunkEnd(piece, parts_->lastStep));
}

void TPhasePlot::DrawAxes(TSurface& surface) const {
    ::DrawAxes(surface, parts_->scales.hw, "X2", parts_->label);
}

bool TPhasePlot::SameScales(const TPhasePlot& other) const {
    const TPhaseScales& a = parts_->scales;
    const TPhaseScales& b = other.parts_->scales;
    return a.hw == b.hw && SameBits(a.columns.sH, b.columns.sH) &&
           SameBits(a.columns.cX, b.columns.cX) && SameBits(a.rows.cY, b.rows.cY) &&
           SameBits(a.rows.sV, b.rows.sV);
}

std::int64_t TPhasePlot::PiecePoints(std::int64_t piece) const {
    return ChunkEnd(piece, parts_->lastStep) - ChunkFirst(piece);
}

std::int64_t CurvePieces(std::int32_t lastStep) {
    return ChunkCount(lastStep);
}

std::int64_t PieceLastSample(std::int64_t piece, std::int32_t lastStep) {
    return ChunkEnd(piece, lastStep) - 1;
}

struct TTimePlot::TParts {
    using TTimeCurve = TCurve<TTimePointAt, TTimeChunkAt, TUnseen>;
    std::int32_t lastStep;
    TTimeScales scales;
    TTimeCurve curves[kCurves];
};

TTimePlot::TTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                     double h, const TExtremes& extremes, const TSurface& surface) {
    const TTimeScales scales = TimeScales(surface, lastStep, h, extremes);
    parts_ = std::make_unique<TParts>(TParts{lastStep,
                                             scales,
                                             {TimeCurve(clRed, X1, X1, scales.sT, scales.rows),
                                              TimeCurve(clBlue, X1, X2, scales.sT, scales.rows),
                                              TimeCurve(clGreen, X1, X3, scales.sT, scales.rows)}});
}

TTimePlot::~TTimePlot() = default;

void TTimePlot::DrawPiece(int curve, std::int64_t piece, TSurface& surface) {
    TParts::TTimeCurve& drawn = parts_->curves[curve];
    if (piece == 0)
        drawn.Start(surface);
    drawn.Draw(surface, ChunkFirst(piece), ChunkEnd(piece, parts_->lastStep));
}

std::int64_t TTimePlot::PiecePoints(std::int64_t piece) const {
    return ChunkEnd(piece, parts_->lastStep) - ChunkFirst(piece);
}

bool TTimePlot::SameScales(const TTimePlot& other) const {
    const TTimeScales& a = parts_->scales;
    const TTimeScales& b = other.parts_->scales;
    return SameBits(a.sT, b.sT) && SameBits(a.rows.cY, b.rows.cY) && SameBits(a.rows.sV, b.rows.sV);
}

void TTimePlot::DrawAxes(TSurface& surface) {
    ::DrawAxes(surface, 30, "T", "X");
}

void DrawTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot) {
    const TTimeScales scales = TimeScales(timePlot, lastStep, h, extremes);
    const double sT = scales.sT;
    const TRowMapping timeRows = scales.rows;

    // All three curves of plot 1 take their times from X1; the arrays hold
    // equal times. The first curve maps them and records their columns, and a
    // failing time ends the plot there, so the other two find every column
    // recorded.
    TTimeColumns columns;
    auto red = TimeCurve(clRed, X1, X1, sT, timeRows,
                         [&](std::int64_t first, const TPoint* points, std::size_t n) {
                             columns.Record(first, points, n);
                         });
    DrawCurve(timePlot, lastStep, red);

    if (columns.Kept()) {
        DrawCurve(timePlot, lastStep, TimeCurveInColumns(clBlue, X2, columns, timeRows));
        DrawCurve(timePlot, lastStep, TimeCurveInColumns(clGreen, X3, columns, timeRows));
    } else {
        DrawCurve(timePlot, lastStep, TimeCurve(clBlue, X1, X2, sT, timeRows));
        DrawCurve(timePlot, lastStep, TimeCurve(clGreen, X1, X3, sT, timeRows));
    }
    TTimePlot::DrawAxes(timePlot);
}

namespace {

void DrawPhasePlot(TPhasePlot::TVertical vertical, const TSample* X1, const TSample* X2,
                   const TSample* X3, std::int32_t lastStep, const TExtremes& extremes,
                   TSurface& surface) {
    TPhasePlot plot(vertical, X1, X2, X3, lastStep, extremes, surface);
    for (std::int64_t piece = 0; piece < CurvePieces(lastStep); ++piece)
        plot.DrawPiece(piece, surface);
    plot.DrawAxes(surface);
}

}  // namespace

void DrawXyPlot(const TSample* X1, const TSample* X2, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& xyPlot) {
    DrawPhasePlot(TPhasePlot::TVertical::kX1, X1, X2, nullptr, lastStep, extremes, xyPlot);
}

void DrawZyPlot(const TSample* X2, const TSample* X3, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& zyPlot) {
    DrawPhasePlot(TPhasePlot::TVertical::kX3, nullptr, X2, X3, lastStep, extremes, zyPlot);
}

void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot) {
    DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timePlot);
    DrawXyPlot(X1, X2, lastStep, extremes, xyPlot);
    DrawZyPlot(X2, X3, lastStep, extremes, zyPlot);
}
