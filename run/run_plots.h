// The three plots of a run, drawn under the run's watch: the progress hook
// sees the points go by and can stop them, and with a helper thread the time
// plot is drawn there while the run's thread draws plot 2, and then the two
// share the curve of plot 3.
#pragma once

#include <cstdint>

#include "core/extremes.h"
#include "core/sample.h"
#include "present/surface.h"
#include "run/run_calculation.h"

// What a helper thread does for the plots: nothing; the time plot; the time
// plot and then plot 3's pieces from the back, onto a layer of its own (a
// surface's worth of memory).
enum class TPlotHelp { kNone, kTimePlot, kSharingPlot3 };

class TPlotsAhead;

// The same pixels and the same failure as DrawPlots in one thread: a failing
// plot ends its curve where DrawPlots would, the plots before it are whole
// and the surfaces after it as blank as the run left them. progress may be
// null; reach carries the steps, its points are filled in here. With plots
// drawn ahead of the run's end, those are laid over the surfaces if they
// were drawn with the run's scales; otherwise the plots are drawn here.
void DrawRunPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
                  TSurface& zyPlot, TRunProgress* progress, TPlotHelp help, TRunReach reach,
                  TPlotsAhead* ahead = nullptr);
