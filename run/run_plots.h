// The plots of a run, drawn under the run's watch: the progress hook sees the
// points go by and can stop them, and with a helper thread the plots are
// shared out whole between the two threads.
#pragma once

#include "core/extremes.h"
#include "present/plots/plots.h"
#include "run/run_calculation.h"

class TPlotsAhead;

// The same pixels and the same failure as DrawPlots in one thread: a failing
// plot ends its curve where DrawPlots would, the plots before it are whole
// and the surfaces after it as blank as the run left them. progress may be
// null; reach carries the steps, its points are filled in here. helper: a
// second thread may take some of the plots. With plots drawn ahead of the
// run's end, those are laid over the surfaces if they were drawn with the
// run's scales; otherwise the plots are drawn here.
void DrawRunPlots(const TPlotSamples& samples, const TExtremes& extremes, TPlotSurfaces surfaces,
                  TRunProgress* progress, bool helper, TRunReach reach,
                  TPlotsAhead* ahead = nullptr);
