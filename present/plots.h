// The three plots of a run: x, y, z against time; x over y; z over y.
#pragma once

#include <cstdint>

#include "core/extremes.h"
#include "core/sample.h"
#include "present/surface.h"

// Draws plot 1 with its axes on timePlot, then plot 2 on xyPlot, then plot 3
// on zyPlot. Reads samples 0 to lastStep.
void DrawPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
               double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
               TSurface& zyPlot);
