// One run of a sweep, reduced to its output line: the value, the final x, y
// and z and, when asked for, the fingerprint, tab-separated, or the value and the failure as
// the error box would show it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "cli/chaos/chaos_options.h"
#include "cli/sweep/sweep_pool.h"
#include "cli/sweep/sweep_values.h"
#include "core/decimal_separator.h"
#include "run/run_calculation.h"

// Runs texts with the swept parameter set to value. With fingerprint, the
// line holds the samples' SHA-256 after z (cli/fingerprint.h). With maxima, the result
// also holds z's local maxima over the second half of the run (samples
// lastStep / 2 to lastStep): each sample above the one before it and not
// below the one after it. With chaos, the line ends in lambda1 after its
// transient, also kept in the result; only then is the whole trajectory
// held, and kept holds its arrays for the next run of the same length (the
// sweep's runs share it). Otherwise the run keeps a few hundred KiB.
TSweepResult RunSweepValue(const TRunTexts& texts, const std::string& name,
                           const TSweepValue& value, const TDecimalSeparator& separator,
                           bool maxima, bool fingerprint, TKeptArrays& kept,
                           const TChaosOptions* chaos = nullptr);
// The values, without the measures of chaos, each run as RunSweepValue runs
// it, with their steps made two or three at a time in lockstep (one thread,
// the same bits per value, each value's failure its own).
std::vector<TSweepResult> RunSweepValues(const TRunTexts& texts, const std::string& name,
                                         std::span<const TSweepValue> values,
                                         const TDecimalSeparator& separator, bool maxima,
                                         bool fingerprint);
