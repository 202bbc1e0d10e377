// One calculation run, step by step in its fixed order: clear, blank the
// surfaces, convert, allocate, start the scheme, step, find the extremes, plot
// (the extremes are searched as the steps go, with the same result).
// The trajectory is released when the run leaves, by return or by a failure,
// a cancel from the progress hook included.
#include "run/run_calculation.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstdint>
#include <limits>
#include <thread>

#include "core/extremes.h"
#include "core/memory_budget.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "core/trajectory.h"
#include "present/listing_blocks.h"
#include "run/run_plots.h"

namespace {

// Steps between two calls of the progress hook: about 0.1 ms of a plain run
// and 3 ms of a detailed one, and one compare per step in the loop.
constexpr std::int32_t kStepsPerReport = 1 << 12;

// From this many steps the helper thread pays for its start (some 50 us):
// below it the pages are few and the plots take about a millisecond.
constexpr std::int32_t kHelperSteps = 1 << 16;

// Tells the hook how far the steps are; out of line, so that the loop keeps
// only the compare that leads here.
[[gnu::noinline]] void ReportSteps(TRunProgress& progress, std::int32_t k, std::int32_t steps) {
    progress.Reached(TRunReach{k, std::max(steps, 1), 0, 0});
}

void Blank(TSurface& surface) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
}

// Steps 1 to the end, each followed by its listing blocks; returns lastStep.
// The extremes, started from sample 0, go on over each sample as it is made:
// the same comparisons in the same order as one pass after the steps, done
// beside the step's own long chain of operations instead of reading the
// arrays back from memory.
// Flattened, so that the step is inlined, and on a copy of the carried values
// that nothing else can reach, so that they stay in registers across the
// detailed query instead of going to memory at every step. The progress hook
// is told after a step's blocks and extremes, so a cancel there keeps every
// block of the steps made.
[[gnu::flatten]] std::int32_t RunSteps(std::int32_t steps, const TStepFactors& factors,
                                       const TSchemeState& start, TSample* X1, TSample* X2,
                                       TSample* X3, const TDetailedQuery& detailed,
                                       const TDecimalSeparator& separator, TListing& listing,
                                       TExtremes& extremes, TRunProgress* progress) {
    TSchemeState carried = start;
    TExtremes found = extremes;  // a local: it stays in registers
    // Never reached without a hook: k is at least 1.
    std::int32_t nextReport = progress != nullptr ? kStepsPerReport : 0;
    // The test stands after the step: the first step is always made.
    std::int32_t k = 0;
    do {
        ++k;
        AdvanceStep(k, factors, carried, X1, X2, X3);
        if (detailed())
            AppendStepBlock(listing, k, X1[k], X2[k], X3[k], separator);
        if (k == steps)
            AppendFinalBlock(listing, k, X1[k], X2[k], X3[k], separator);
        ExtendExtremes(X1, X2, X3, k, k, found);
        if (k == nextReport) [[unlikely]] {
            // The extremes so far go back first: the hook may end the run.
            ReportSteps(*progress, k, steps);
            // Past 2^31 - 1 the step count cannot go on, so no wrap matters.
            nextReport = k <= std::numeric_limits<std::int32_t>::max() - kStepsPerReport
                             ? k + kStepsPerReport
                             : 0;
        }
    } while (k < steps);
    extremes = found;
    return k;
}

}  // namespace

bool HelperHasACore() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        return CPU_COUNT(&allowed) > 1;
#endif
    return std::thread::hardware_concurrency() > 1;
}

void RunCalculation(const TRunTexts& texts, const TDetailedQuery& detailed,
                    const TDecimalSeparator& separator, TListing& listing, TSurface& timePlot,
                    TSurface& xyPlot, TSurface& zyPlot, const TRunSupport& support) {
    listing.Clear();
    // All three blank before any text is read, so a bad text leaves them white.
    Blank(timePlot);
    Blank(xyPlot);
    Blank(zyPlot);

    // The separator is asked anew at every conversion.
    TRunParams params{};
    params.steps = ConvertStepCount(texts.steps, separator.Current());
    params.q = ConvertReal(texts.q, separator.Current());
    params.r = ConvertReal(texts.r, separator.Current());
    params.b = ConvertReal(texts.b, separator.Current());
    params.h = ConvertReal(texts.h, separator.Current());

    // A count below 0 gets two samples per array and runs like a count of 0.
    const TFitsInMemory systemFits = [](std::uint64_t bytes) { return FitsInMemory(bytes); };
    TTrajectory trajectory(params.steps, support.fits ? support.fits : systemFits);
    const bool helper = support.helper && params.steps >= kHelperSteps;
    if (helper)
        trajectory.PopulateAside();
    TSample* const X1 = trajectory.X1();
    TSample* const X2 = trajectory.X2();
    TSample* const X3 = trajectory.X3();

    params.x0 = ConvertReal(texts.x0, separator.Current());
    params.y0 = ConvertReal(texts.y0, separator.Current());
    params.z0 = ConvertReal(texts.z0, separator.Current());

    TSchemeState state{};
    StartScheme(params, X1, X2, X3, state);
    if (detailed())
        AppendOpeningBlock(listing, X1[0], separator);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, state.det);

    TExtremes extremes{};
    StartExtremes(X1, X2, X3, extremes);
    const std::int32_t lastStep = RunSteps(params.steps, factors, state, X1, X2, X3, detailed,
                                           separator, listing, extremes, support.progress);

    if (detailed())
        AppendExtremesSummary(listing, extremes, separator);
    FindOverallExtremes(extremes);

    DrawRunPlots(X1, X2, X3, lastStep, params.h, extremes, timePlot, xyPlot, zyPlot,
                 support.progress, helper, TRunReach{lastStep, std::max(params.steps, 1), 0, 0});
    if (support.samples)
        support.samples(X1, X2, X3, lastStep);
}
