// One calculation run: from the eight parameter texts to the finished listing
// and the three finished plots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/decimal_separator.h"
#include "core/sample.h"
#include "present/listing.h"
#include "present/surface.h"

// The parameter texts as they stand in the edits, untrimmed.
struct TRunTexts {
    std::string steps;  // ei
    std::string q;      // ea1
    std::string r;      // ea2
    std::string b;      // ea3
    std::string h;      // eh
    std::string x0;     // ef1
    std::string y0;     // ef2
    std::string z0;     // ef3
};

// The detailed flag: asked before the opening block, after every step and
// before the extremes summary.
using TDetailedQuery = std::function<bool()>;

// Shown samples 0 to lastStep of a run that succeeded, after the plots and
// before the arrays are released: the command line writes and hashes them.
using TSamplesSink = std::function<void(const TSample* X1, const TSample* X2, const TSample* X3,
                                        std::int32_t lastStep)>;

// Runs one calculation, or fails with an Exception at the point of failure,
// leaving what was written and drawn before it.
void RunCalculation(const TRunTexts& texts, const TDetailedQuery& detailed,
                    const TDecimalSeparator& separator, TListing& listing, TSurface& timePlot,
                    TSurface& xyPlot, TSurface& zyPlot, const TSamplesSink& samples = {});
