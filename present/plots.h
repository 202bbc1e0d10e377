// The three plots of a run: x, y, z against time; x over y; z over y.
#pragma once

#include <cstdint>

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

// Draws plot 1 with its axes on timePlot, then plot 2 on xyPlot, then plot 3
// on zyPlot. Reads samples 0 to lastStep.
void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot);
