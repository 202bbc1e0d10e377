// A plain run made for its results alone, in constant memory: its samples
// pass through a small buffer, a batch at a time, to whoever reads them, and
// what the plots need of them is gathered on the way. A sweep runs each value
// so, however many steps it makes, and two values at once in one thread, in
// lockstep.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/decimal_separator.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "run/run_calculation.h"

// Samples first to first + count - 1 of a run whose last sample is lastStep,
// element 0 holding sample first; valid during the call only.
struct TSampleBatch {
    std::int32_t first;
    std::int32_t count;
    std::int32_t lastStep;
    const TSample* X1;
    const TSample* X2;
    const TSample* X3;
};

// Handed each batch in order, from the batch holding sample 0.
using TSampleBatchSink = std::function<void(const TSampleBatch& batch)>;

// The last samples of a run that succeeded.
struct TStreamedEnd {
    std::int32_t lastStep;
    TSample X1, X2, X3;
    // The parameters as the run read them from its texts.
    TRunParams params;
};

// How one run of RunStreamedTogether ended: its last samples, or its failure.
struct TStreamedOutcome {
    std::optional<TStreamedEnd> end;
    std::exception_ptr failure;
};

// Runs each texts[i] as RunCalculation runs it with a detailed flag that
// says no, a listing nobody reads and surfaces nobody sees: the same samples,
// handed to sinks[i] a batch at a time, and the same failure at the same
// point, the plots' included, found from the extremes (CheckPlots). One
// difference: no arrays are allocated, so a run longer than the memory holds
// runs. The runs' steps are made in lockstep (core/step_lockstep.h), and one
// that fails leaves the others going; a failure ends its run where it
// stands, the batches handed on before it whole. Never throws a run's
// failure.
std::vector<TStreamedOutcome> RunStreamedTogether(std::span<const TRunTexts> texts,
                                                  const TDecimalSeparator& separator,
                                                  std::span<const TSampleBatchSink> sinks);
