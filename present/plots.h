// The three plots of a run: x, y, z against time; x over y; z over y.
#pragma once

#include <cstdint>
#include <memory>

#include "core/extremes.h"
#include "core/sample.h"
#include "present/surface.h"

// Each plot on its own surface, reading samples 0 to lastStep; a failing
// point ends its curve there with the failure.
void DrawTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot);
void DrawXyPlot(const TSample* X1, const TSample* X2, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& xyPlot);
void DrawZyPlot(const TSample* X2, const TSample* X3, std::int32_t lastStep,
                const TExtremes& extremes, TSurface& zyPlot);

// The curves of a run's plots: three against time, two phase curves.
inline constexpr int kRunCurves = 5;

// Every curve of a run's plots falls into the same pieces: its points after
// P(0), consecutive, 16384 to a piece. A piece reads samples up to its last.
std::int64_t CurvePieces(std::int32_t lastStep);
std::int64_t PieceLastSample(std::int64_t piece, std::int32_t lastStep);

// Plot 1 in pieces: each of its three curves (0 for X1, 1 for X2, 2 for X3)
// drawn piece by piece in order, on the plot's surface or on a layer of its
// own, makes the curve DrawTimePlot makes; a failing point ends it there
// with the failure. Each curve has one colour and the pixels of its segments
// come from their two end points alone, so the three layers laid over the
// surface in curve order, and then the axes, give the plot's pixels.
class TTimePlot {
public:
    static constexpr int kCurves = 3;

    // The plot's scales, computed as the plot computes them: they fail as
    // it would. extremes must have minAll and maxAll.
    TTimePlot(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
              double h, const TExtremes& extremes, const TSurface& surface);
    ~TTimePlot();
    TTimePlot(const TTimePlot&) = delete;
    TTimePlot& operator=(const TTimePlot&) = delete;

    // The next piece of a curve; piece 0 starts it.
    void DrawPiece(int curve, std::int64_t piece, TSurface& surface);
    // Curve points in a piece.
    std::int64_t PiecePoints(std::int64_t piece) const;
    // Whether the other maps every point as this one does.
    bool SameScales(const TTimePlot& other) const;
    // The axes over the finished curves.
    static void DrawAxes(TSurface& surface);

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

// A phase plot in pieces, for two threads to share its curve. The curve's
// points after P(0) fall into pieces of consecutive points. Drawn in order on
// the plot's surface, the pieces make the curve that DrawXyPlot or DrawZyPlot
// makes, a failing point included. The curve has one colour, and the pixels
// of each of its segments come from the segment's two end points alone, so a
// piece can also be drawn on a layer of the plot's size, blank at first, and
// the layer laid over the surface (TSurface::Overlay) before the axes: the
// same pixels as drawing the piece in turn. A piece with a point that fails
// stays off the layer.
class TPhasePlot {
public:
    enum class TVertical { kX1, kX3 };  // plot 2, plot 3

    // The plot's scales, computed as the plot computes them: they fail as it
    // would. X1 is read by plot 2 only, X3 by plot 3 only.
    TPhasePlot(TVertical vertical, const TSample* X1, const TSample* X2, const TSample* X3,
               std::int32_t lastStep, const TExtremes& extremes, const TSurface& surface);
    ~TPhasePlot();
    TPhasePlot(const TPhasePlot&) = delete;
    TPhasePlot& operator=(const TPhasePlot&) = delete;

    // Curve points in a piece.
    std::int64_t PiecePoints(std::int64_t piece) const;
    // The next piece on the plot's surface; piece 0 starts the curve.
    void DrawPiece(std::int64_t piece, TSurface& surface);
    // The piece on a layer, from the point before it; false, with nothing
    // drawn, where one of those points fails.
    bool DrawPieceOnLayer(std::int64_t piece, TSurface& layer);
    // The axes over the finished curve.
    void DrawAxes(TSurface& surface) const;
    // Whether the other maps every point as this one does.
    bool SameScales(const TPhasePlot& other) const;

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

// Draws plot 1 with its axes on timePlot, then plot 2 on xyPlot, then plot 3
// on zyPlot. Reads samples 0 to lastStep.
void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot);
