// Placeholder: the run lands with the simulation core.
#include "core/run_calculation.h"

void RunCalculation(const TRunTexts&, const TDetailedQuery&, const TDecimalSeparator&, TListing&,
                    TSurface&, TSurface&, TSurface&) {}
