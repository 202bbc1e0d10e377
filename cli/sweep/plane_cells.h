// The runs of a sweep's cells, two at a time in lockstep in one thread, each
// reduced to its output line: the cell's values, the final x, y and z, and
// what else was asked (the fingerprint, lambda1, the period), or the values
// and the failure as the error box would show it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/chaos/chaos_options.h"
#include "cli/sweep/sweep_pool.h"
#include "core/decimal_separator.h"
#include "run/run_calculation.h"

// What a cell's line holds after x, y and z, in this order.
struct TCellMeasures {
    bool fingerprint = false;               // the SHA-256 of the samples (cli/fingerprint.h)
    const TChaosOptions* chaos = nullptr;   // lambda1 after its transient, when set
    std::optional<double> periodTolerance;  // the period, when set (CountPeriod)
    // The result also holds z's maxima (for a sweep's diagram), ascending,
    // each once, and lambda1 with chaos.
    bool maxima = false;
};

// How many of the maxima, ascending, stand apart: maxima closer than
// tolerance to the one below them count with it. 0 for none (a run that
// settles on a fixed point), 1 for a simple cycle.
std::int64_t CountPeriod(const std::vector<double>& ascending, double tolerance);

// Runs each texts[i] as a sweep runs it (RunStreamedTogether, two in
// lockstep) and returns its line, prefixes[i] (the cell's values,
// tab-separated) then a tab and the fields. The period is the count of
// distinct local maxima of z over samples lastStep / 2 to lastStep (each
// sample above the one before it and not below the one after it). With
// chaos, each run's samples are kept until lambda1 is measured; otherwise a
// run keeps a few hundred KiB whatever its steps. Never throws a run's
// failure: it is the cell's line.
std::vector<TSweepResult> RunCells(std::span<const TRunTexts> texts,
                                   std::span<const std::string> prefixes,
                                   const TDecimalSeparator& separator,
                                   const TCellMeasures& measures);
