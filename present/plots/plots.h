// The plots of a run drawn from their rows (present/plots/plot_rows.h): each plot's
// scales, then its curves in order, then its axes.
#pragma once

#include <cstdint>
#include <memory>

#include "core/extremes.h"
#include "core/sample.h"
#include "present/plots/plot_rows.h"
#include "present/raster/surface.h"

// What the plots read: samples 0 to lastStep of each array, and the step.
struct TPlotSamples {
    const TSample* X1;
    const TSample* X2;
    const TSample* X3;
    std::int32_t lastStep;
    double h;

    const TSample* Of(TVariable variable) const {
        return variable == TVariable::kX1 ? X1 : variable == TVariable::kX2 ? X2 : X3;
    }
};

// Every curve falls into the same pieces: its points after P(0), consecutive,
// 16384 to a piece. A piece reads samples up to its last.
std::int64_t CurvePieces(std::int32_t lastStep);
std::int64_t PieceLastSample(std::int64_t piece, std::int32_t lastStep);
// Curve points in a piece.
std::int64_t PiecePoints(std::int64_t piece, std::int32_t lastStep);

// One plot in pieces: each of its curves drawn piece by piece in order, on
// the plot's surface or on a layer of its own, makes the curve the plot
// draws; a failing point ends it there with the failure, after the points
// before it. Each curve has one colour and the pixels of its segments come
// from their two end points alone, so the curves' layers laid over the
// surface in curve order (TSurface::Overlay), and then the axes, give the
// plot's pixels. On one thread, curve after curve, this is how every plot is
// drawn.
class TPlot {
public:
    // The plot's scales, computed in the row's order: they fail as the plot
    // does, before it draws anything. Scales over all three variables need
    // minAll and maxAll in extremes.
    TPlot(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
          const TSurface& surface);
    ~TPlot();
    TPlot(const TPlot&) = delete;
    TPlot& operator=(const TPlot&) = delete;

    int Curves() const;
    // The next piece of a curve; piece 0 starts it.
    void DrawPiece(int curve, std::int64_t piece, TSurface& surface);
    // Whether the other maps every point as this one does.
    bool SameScales(const TPlot& other) const;
    // The axes over the finished curves.
    void DrawAxes(TSurface& surface) const;

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

// One plot with its axes on its surface.
void DrawPlot(const TPlotRow& row, const TPlotSamples& samples, const TExtremes& extremes,
              TSurface& surface);
// Every plot of kPlotRows on its surface, in the table's order; a failure
// leaves the plots before it whole and the later surfaces untouched.
void DrawPlots(const TPlotSamples& samples, const TExtremes& extremes, TPlotSurfaces surfaces);
// Throws what DrawPlots would throw over the samples 0 to lastStep of a run
// on surfaces of the rows' sizes, knowing only their extremes (minAll and
// maxAll included) and the time of the last sample; nothing otherwise. The
// scales need no more. A point's column and its row each move one way with
// its value (a product and a sum, each rounded, then truncated), and a point
// fails only when one of them leaves the 64-bit range, so some point of a
// curve fails exactly when a point made of the curve's extreme values does;
// times run from 0 to the last one. Every failing point throws the same
// EInvalidOp, so which fails first does not show.
void CheckPlots(std::int32_t lastStep, double h, double lastTime, const TExtremes& extremes);
