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
#include <bit>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "present/plots/axes.h"
#include "present/plots/plot_scale.h"
#include "present/plots/point_mapping.h"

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

// One curve, drawn piece by piece through a buffer of points.
class TCurveDrawing {
public:
    virtual ~TCurveDrawing() = default;
    virtual void Start(TSurface& surface) = 0;
    // Points first to end - 1, at most kPiecePoints of them.
    virtual void Draw(TSurface& surface, std::int64_t first, std::int64_t end,
                      std::vector<TPoint>& buffer) = 0;
};

// The curve through P(0) to P(lastStep). Each point is evaluated once and
// serves both the pixel and the line. The points go to the surface a piece at
// a time, which draws them as set pen colour, set pixel, line to, one point
// after the other. mapPiece(first, n, points) maps a piece in doubles and
// says whether that decided every point; where it did not, pointAt maps the
// piece again point by point, and a point that fails to evaluate ends the
// curve after the points before it are drawn, just as drawing them one by one
// would. The hint tells the surface the curve's course.
template <class TPointAt, class TMapPiece>
class TCurve final : public TCurveDrawing {
public:
    TCurve(TColor color, TPolylineHint hint, TPointAt pointAt, TMapPiece mapPiece)
        : color_(color), hint_(hint), pointAt_(pointAt), mapPiece_(mapPiece) {}

    void Start(TSurface& surface) override {
        const TPoint start = pointAt_(0);
        surface.MoveTo(start.x, start.y);
    }

    void Draw(TSurface& surface, std::int64_t first, std::int64_t end,
              std::vector<TPoint>& buffer) override {
        const auto n = static_cast<std::size_t>(end - first);
        // Grown to the first piece: a short curve does not clear 128 KiB.
        if (buffer.size() < n)
            buffer.resize(n);
        if (mapPiece_(first, n, buffer.data())) {
            surface.PolylineTo({buffer.data(), n}, color_, hint_);
            return;
        }
        std::size_t count = 0;
        std::exception_ptr failure;
        try {
            for (std::int64_t i = first; i < end; ++i) {
                buffer[count] = pointAt_(i);
                ++count;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A failure goes on once the points before it show.
        surface.PolylineTo({buffer.data(), count}, color_, hint_);
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    TColor color_;
    TPolylineHint hint_;
    TPointAt pointAt_;
    TMapPiece mapPiece_;
};

// The scales of a plot: column = trunc(across * scale + centre) from the
// horizontal array's time or value, row = trunc(cY - v * sV).
struct TScales {
    TAxisMapping columns;
    double cY, sV;
    std::int32_t axisX;  // the column of the vertical axis

    bool Same(const TScales& other) const {
        // The same bits, -0 and NaN included: every value maps alike.
        const auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        return same(columns.scale, other.columns.scale) &&
               same(columns.centre, other.columns.centre) && same(cY, other.cY) &&
               same(sV, other.sV) && axisX == other.axisX;
    }
};

// A point of a curve against time, its column from the time of across, in
// extended arithmetic; and a piece of them in doubles.
struct TTimePointAt {
    const TSample* across;
    const TSample* up;
    TScales scales;
    TPoint operator()(std::int64_t i) const {
        return TPoint{TimePixel(across[i].t, scales.columns.scale),
                      VerticalPixel(scales.cY, up[i].x, scales.sV)};
    }
};
struct TTimePieceAt {
    const TSample* across;
    const TSample* up;
    TScales scales;
    bool operator()(std::int64_t first, std::size_t n, TPoint* points) const {
        return MapTimesToPoints(across + first, scales.columns, up + first, {-scales.sV, scales.cY},
                                n, points);
    }
};

// A point of a curve of one value over another, in extended arithmetic; and
// a piece of them in doubles.
struct TValuePointAt {
    const TSample* across;
    const TSample* up;
    TScales scales;
    TPoint operator()(std::int64_t i) const {
        return TPoint{HorizontalPixel(across[i].x, scales.columns.scale, scales.columns.centre),
                      VerticalPixel(scales.cY, up[i].x, scales.sV)};
    }
};
struct TValuePieceAt {
    const TSample* across;
    const TSample* up;
    TScales scales;
    bool operator()(std::int64_t first, std::size_t n, TPoint* points) const {
        return MapValuesToPoints(across + first, scales.columns, up + first,
                                 {-scales.sV, scales.cY}, n, points);
    }
};

std::unique_ptr<TCurveDrawing> CurveOf(const TPlotRow& row, const TPlotCurve& curve,
                                       const TPlotSamples& samples, const TScales& scales) {
    const TSample* across = samples.Of(curve.horizontal);
    const TSample* up = samples.Of(curve.vertical);
    if (row.horizontal.rule == TScaleRule::kTime) {
        return std::make_unique<TCurve<TTimePointAt, TTimePieceAt>>(
            curve.color, TPolylineHint::kColumnRuns, TTimePointAt{across, up, scales},
            TTimePieceAt{across, up, scales});
    }
    return std::make_unique<TCurve<TValuePointAt, TValuePieceAt>>(
        curve.color, TPolylineHint::kAnyCourse, TValuePointAt{across, up, scales},
        TValuePieceAt{across, up, scales});
}

double MaxOf(const TExtremes& e, TExtremesOf of) {
    switch (of) {
        case TExtremesOf::kX1:
            return e.maxX1;
        case TExtremesOf::kX2:
            return e.maxX2;
        case TExtremesOf::kX3:
            return e.maxX3;
        case TExtremesOf::kAll:
            break;
    }
    return e.maxAll;
}
double MinOf(const TExtremes& e, TExtremesOf of) {
    switch (of) {
        case TExtremesOf::kX1:
            return e.minX1;
        case TExtremesOf::kX2:
            return e.minX2;
        case TExtremesOf::kX3:
            return e.minX3;
        case TExtremesOf::kAll:
            break;
    }
    return e.minAll;
}

// The scales in the row's order: where both fail, the order decides which
// failure shows.
TScales ScalesOf(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
                 TPlotSize size) {
    // hw and hh are whole pixels; the centre is that pixel as a real.
    const std::int32_t hw = size.width / 2;
    const std::int32_t hh = size.height / 2;
    TScales scales{};
    const auto horizontal = [&] {
        if (row.horizontal.rule == TScaleRule::kTime) {
            // The time 0 lies on column 30.
            scales.columns = {TimeScale(size.width, samples.lastStep, samples.h), 30.0};
            scales.axisX = 30;
        } else {
            scales.columns = {FitScale(2.0 * hw, MaxOf(extremes, row.horizontal.extremes),
                                       MinOf(extremes, row.horizontal.extremes)),
                              static_cast<double>(hw)};
            scales.axisX = hw;
        }
    };
    const auto vertical = [&] {
        scales.cY = static_cast<double>(hh);
        scales.sV = FitScale(2.0 * hh, MaxOf(extremes, row.vertical.extremes),
                             MinOf(extremes, row.vertical.extremes));
    };
    if (row.horizontalFirst) {
        horizontal();
        vertical();
    } else {
        vertical();
        horizontal();
    }
    return scales;
}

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
    TScales scales;
    std::vector<std::unique_ptr<TCurveDrawing>> curves;
    std::vector<TPoint> buffer;  // one piece's points, shared by the curves
};

TPlot::TPlot(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
             const TSurface& surface)
    : parts_(std::make_unique<TParts>(
          TParts{row,
                 samples.lastStep,
                 ScalesOf(row, samples, extremes, {surface.Width(), surface.Height()}),
                 {},
                 {}})) {
    for (const TPlotCurve& curve : row.curves)
        parts_->curves.push_back(CurveOf(row, curve, samples, parts_->scales));
}

TPlot::~TPlot() = default;

int TPlot::Curves() const {
    return static_cast<int>(parts_->curves.size());
}

void TPlot::DrawPiece(int curve, std::int64_t piece, TSurface& surface) {
    TCurveDrawing& drawn = *parts_->curves[static_cast<std::size_t>(curve)];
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
        const TScales scales = ScalesOf(row, ends, extremes, row.size);
        for (const TPlotCurve& curve : row.curves) {
            const TSample* across = ends.Of(curve.horizontal);
            const TSample* up = ends.Of(curve.vertical);
            for (std::int64_t i = 0; i < 2; ++i) {
                if (row.horizontal.rule == TScaleRule::kTime)
                    (void)TTimePointAt{across, up, scales}(i);
                else
                    (void)TValuePointAt{across, up, scales}(i);
            }
        }
    }
}
