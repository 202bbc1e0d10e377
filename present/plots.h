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

    // The pieces of a curve of lastStep steps.
    static std::int64_t PiecesOf(std::int32_t lastStep);
    // Curve points in a piece.
    std::int64_t PiecePoints(std::int64_t piece) const;
    // The next piece on the plot's surface; piece 0 starts the curve.
    void DrawPiece(std::int64_t piece, TSurface& surface);
    // The piece on a layer, from the point before it; false, with nothing
    // drawn, where one of those points fails.
    bool DrawPieceOnLayer(std::int64_t piece, TSurface& layer);
    // The axes over the finished curve.
    void DrawAxes(TSurface& surface) const;

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

// Draws plot 1 with its axes on timePlot, then plot 2 on xyPlot, then plot 3
// on zyPlot. Reads samples 0 to lastStep.
void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot);
