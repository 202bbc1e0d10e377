// What a run that succeeded hands over: the numbers it read from its texts,
// the extremes it found and its samples, so that nobody who uses them reads
// the texts or searches the samples again.
#pragma once

#include <cstdint>

#include "core/extremes.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "present/plots/plots.h"

struct TRunResult {
    // The parameters as the run converted them, with the separator it asked.
    TRunParams params;
    // Over samples 0 to lastStep, minAll and maxAll included: the extremes
    // the run's plots were scaled by.
    TExtremes extremes;
    // Samples 0 to lastStep of the run's arrays, which go when the run ends.
    const TSample* X1;
    const TSample* X2;
    const TSample* X3;
    std::int32_t lastStep;

    TPlotSamples Samples() const { return {X1, X2, X3, lastStep, params.h}; }
};
