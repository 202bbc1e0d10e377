// Placeholder until the plots land: nothing is drawn yet.
#include "present/plots.h"

void DrawPlots(const TSample*, const TSample*, const TSample*, std::int32_t, double,
               const TExtremes&, TSurface&, TSurface&, TSurface&) {}
