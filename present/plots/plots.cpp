// The plots drawn from their rows: each plot's scales first, then its curves,
// then its axes; a failure leaves the plots before it whole and the later
// surfaces untouched.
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
//   a polyline wholly on its surface drawn without edge tests          x1.10
#include "present/plots/plots.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "present/plots/axes.h"
#include "present/plots/plot_scale.h"
#include "present/plots/point_mapping.h"
#include "present/plots/row_scales.h"

namespace {

static_assert(
    [] {
        for (const TPlotRow& row : kPlotRows) {
            if (row.vertical.rule != TScaleRule::kFit || row.curves.empty())
                return false;
        }
        return true;
    }(),
    "rows map time to columns only, and draw at least one curve");

// Points handed to the surface at a time (128 KiB of them): enough that the
// call per piece does not count.
constexpr std::int64_t kPiecePoints = 16384;

// Piece p holds points 1 + p * kPiecePoints on, up to kPiecePoints of them;
// P(0) only starts the curve.
std::int64_t PieceFirst(std::int64_t piece) {
    return 1 + piece * kPiecePoints;
}
std::int64_t PieceEnd(std::int64_t piece, std::int32_t lastStep) {
    return std::min<std::int64_t>(std::int64_t{lastStep} + 1, PieceFirst(piece + 1));
}

constexpr std::ptrdiff_t kSampleStride = sizeof(TSample) / sizeof(double);

// The curve through P(0) to P(lastStep). Each point is evaluated once and
// serves both the pixel and the line. The points go to the surface a piece at
// a time, which draws them as set pen colour, set pixel, line to, one point
// after the other. A piece is mapped in doubles where they decide it, else
// point by point, and a point that fails to evaluate ends the curve after the
// points before it are drawn, just as drawing them one by one would. The hint
// tells the surface the curve's course.
class TCurveDrawing {
public:
    TCurveDrawing(const TPlotRow& row, const TPlotCurve& curve, const TPlotSamples& samples,
                  const TRowScales& scales)
        : color_(curve.color),
          // Against time a curve keeps to a column for many points in a row.
          hint_(row.horizontal.rule == TScaleRule::kTime ? TPolylineHint::kColumnRuns
                                                         : TPolylineHint::kAnyCourse),
          points_{row.horizontal.rule == TScaleRule::kTime ? &samples.Of(curve.horizontal)->t
                                                           : &samples.Of(curve.horizontal)->x,
                  kSampleStride, &samples.Of(curve.vertical)->x, kSampleStride},
          scales_(scales) {}

    void Start(TSurface& surface) const {
        TPoint start{};
        (void)MapPoint(0, start);
        surface.MoveTo(start.x, start.y);
    }

    // Points first to end - 1, at most kPiecePoints of them.
    void Draw(TSurface& surface, std::int64_t first, std::int64_t end,
              std::vector<TPoint>& buffer) const {
        const auto n = static_cast<std::size_t>(end - first);
        // Grown to the first piece: a short curve does not clear 128 KiB.
        if (buffer.size() < n)
            buffer.resize(n);
        MapAndDraw(
            points_, first, n, scales_.columns, scales_.rows, TFailingPoint::kThrows, buffer.data(),
            [&](TPoint* points, std::size_t count) {
                surface.PolylineTo({points, count}, color_, hint_);
            },
            [] {});
    }

    // Point i in extended arithmetic; throws where it fails.
    bool MapPoint(std::int64_t i, TPoint& point) const {
        return MapPointExactly(points_.U(i), points_.V(i), scales_.columns, scales_.rows,
                               TFailingPoint::kThrows, point);
    }

private:
    TColor color_;
    TPolylineHint hint_;
    TStridedPoints points_;
    TRowScales scales_;
};

}  // namespace

std::int64_t CurvePieces(std::int32_t lastStep) {
    return (std::int64_t{lastStep} + kPiecePoints - 1) / kPiecePoints;
}

std::int64_t PieceLastSample(std::int64_t piece, std::int32_t lastStep) {
    return PieceEnd(piece, lastStep) - 1;
}

std::int64_t PiecePoints(std::int64_t piece, std::int32_t lastStep) {
    return PieceEnd(piece, lastStep) - PieceFirst(piece);
}

struct TPlot::TParts {
    const TPlotRow& row;
    std::int32_t lastStep;
    TRowScales scales;
    std::vector<TCurveDrawing> curves;
    std::vector<TPoint> buffer;  // one piece's points, shared by the curves
};

TPlot::TPlot(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
             const TSurface& surface)
    : parts_(std::make_unique<TParts>(TParts{
          row,
          samples.lastStep,
          ScalesOf(row, samples.lastStep, samples.h, extremes, {surface.Width(), surface.Height()}),
          {},
          {}})) {
    for (const TPlotCurve& curve : row.curves)
        parts_->curves.emplace_back(row, curve, samples, parts_->scales);
}

TPlot::~TPlot() = default;

int TPlot::Curves() const {
    return static_cast<int>(parts_->curves.size());
}

void TPlot::DrawPiece(int curve, std::int64_t piece, TSurface& surface) {
    const TCurveDrawing& drawn = parts_->curves[static_cast<std::size_t>(curve)];
    if (piece == 0)
        drawn.Start(surface);
    drawn.Draw(surface, PieceFirst(piece), PieceEnd(piece, parts_->lastStep), parts_->buffer);
}

bool TPlot::SameScales(const TPlot& other) const {
    return parts_->scales.Same(other.parts_->scales);
}

void TPlot::DrawAxes(TSurface& surface) const {
    ::DrawAxes(surface, parts_->scales.axisX, parts_->row.hLabel, parts_->row.vLabel);
}

void DrawPlot(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
              TSurface& surface) {
    TPlot plot(row, samples, extremes, surface);
    for (int curve = 0; curve < plot.Curves(); ++curve) {
        for (std::int64_t piece = 0; piece < CurvePieces(samples.lastStep); ++piece)
            plot.DrawPiece(curve, piece, surface);
    }
    plot.DrawAxes(surface);
}

void DrawPlots(const TPlotSamples& samples, const TExtremes& extremes, TPlotSurfaces surfaces) {
    for (std::size_t i = 0; i < kPlotRows.size(); ++i)
        DrawPlot(kPlotRows[i], samples, extremes, *surfaces[i]);
}

void CheckPlots(std::int32_t lastStep, double h, double lastTime, const TExtremes& extremes) {
    // Two samples per array: the least value at time 0 and the greatest at the
    // last time. Each pair of them maps to two points whose columns and rows
    // are the curve's least and greatest, in some order.
    const TSample x1[2] = {{extremes.minX1, 0.0}, {extremes.maxX1, lastTime}};
    const TSample x2[2] = {{extremes.minX2, 0.0}, {extremes.maxX2, lastTime}};
    const TSample x3[2] = {{extremes.minX3, 0.0}, {extremes.maxX3, lastTime}};
    const TPlotSamples ends{x1, x2, x3, lastStep, h};
    for (const TPlotRow& row : kPlotRows) {
        const TRowScales scales = ScalesOf(row, lastStep, h, extremes, row.size);
        for (const TPlotCurve& curve : row.curves) {
            const TCurveDrawing drawing(row, curve, ends, scales);
            TPoint point{};
            for (std::int64_t i = 0; i < 2; ++i)
                (void)drawing.MapPoint(i, point);
        }
    }
}
