// One calculation run: from the eight parameter texts to the finished listing
// and the finished plots, one on each surface of the plot table's rows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/decimal_separator.h"
#include "core/sample.h"
#include "core/trajectory.h"
#include "present/listing/listing.h"
#include "present/plots/plot_rows.h"
#include "run/run_result.h"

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

// The result of a run that succeeded, after the plots and before the arrays
// are released: the command line writes and hashes its samples, the explorer
// copies them.
using TSamplesSink = std::function<void(const TRunResult& result)>;

// How far a run has come.
struct TRunReach {
    std::int64_t steps;        // steps made
    std::int64_t stepsTotal;   // steps the run makes, at least 1
    std::int64_t points;       // curve points drawn, over every curve
    std::int64_t pointsTotal;  // 0 until the plots start
};

// How often a run that waits for its helper tells the progress hook: often
// enough for a cancel to count within 0.1 s.
inline constexpr std::chrono::milliseconds kProgressWhileWaiting{10};

// Told how far a run has come, on the run's own thread: every few thousand
// steps, before each batch of curve points drawn there, as the plots start,
// and every few milliseconds while the run waits for the plots drawn aside.
// It may throw, ERunCancelled for the user's cancel, to end the run where it
// stands as a failure there. It is called often, so it must be cheap when it
// has nothing to do.
class TRunProgress {
public:
    virtual ~TRunProgress() = default;
    virtual void Reached(const TRunReach& reach) = 0;
};

// What the caller lends a run.
struct TRunSupport {
    // The memory budget for the trajectory; empty: the system's FitsInMemory.
    TFitsInMemory fits;
    // Told how far the run has come; none: nobody asks.
    TRunProgress* progress = nullptr;
    // Whether a second thread may work beside the run's: asking for the
    // trajectory's pages ahead of the steps, formatting a detailed run's
    // blocks and drawing the plots. The results are the same either way.
    bool helper = false;
    // Where a plain run that ends well keeps its arrays for the next run of
    // the same length; none: they are released.
    TKeptArrays* keptArrays = nullptr;
    // Handed the result of a run that succeeded; none: nobody asks.
    TSamplesSink samples = {};
    // Whether the detailed flag reads the same at every question, as the
    // window's box does while no input reaches it: it is then asked once,
    // before the opening block, and its answer holds for the run.
    bool detailedSettled = false;
};

// Support that only hands on the result of a run that succeeded.
inline TRunSupport HandingSamplesTo(TSamplesSink samples) {
    TRunSupport support;
    support.samples = std::move(samples);
    return support;
}

// Whether a helper thread has a core of its own to run on: more than one
// core is allowed to this process.
bool HelperHasACore();

// Runs one calculation, or fails with an Exception at the point of failure,
// leaving what was written and drawn before it. plots holds one surface per
// row of kPlotRows, in its order, or none: then no picture is drawn and the
// run fails where drawing the plots at the rows' sizes would, found from the
// extremes (CheckPlots). Any other count is std::invalid_argument, before
// anything is done.
void RunCalculation(const TRunTexts& texts, const TDetailedQuery& detailed,
                    const TDecimalSeparator& separator, TListing& listing, TPlotSurfaces plots,
                    const TRunSupport& support = {});
