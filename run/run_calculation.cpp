// One calculation run, step by step in its fixed order: clear, blank the
// surfaces, convert, allocate, start the scheme, step, find the extremes, plot
// (the extremes are searched batch by batch as the steps go, with the same
// result, and a plain run's plots are drawn by a helper as the steps go, kept
// only where they come out the same).
// The trajectory is released when the run leaves, by return or by a failure,
// a cancel from the progress hook included.
#include "run/run_calculation.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "core/extremes.h"
#include "core/memory_budget.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "core/trajectory.h"
#include "present/listing/listing_blocks.h"
#include "present/plots/plots.h"
#include "run/blocks_aside.h"
#include "run/plots_ahead.h"
#include "run/run_plots.h"

namespace {

// Steps made in one go: their samples, 48 KiB, are still in the cache when
// their blocks and extremes are taken from them, and a batch's blocks
// formatted aside take some 150 KiB.
constexpr std::int32_t kStepsPerBatch = 1 << 10;
// Steps between two calls of the progress hook, a whole number of batches:
// about 0.13 ms of a plain run and 3 ms of a detailed one.
constexpr std::int32_t kStepsPerReport = 1 << 12;
static_assert(kStepsPerReport % kStepsPerBatch == 0);

// The address space a helper that formats takes: its stack and the arena its
// allocator opens for it (8 + 64 MiB, reserved, few of it touched). Where a
// limit on the address space leaves less, the run's thread formats, and the
// room stays with the listing.
constexpr std::uint64_t kFormattingHelperBytes = std::uint64_t{72} << 20;

// From this many steps the helper thread pays for its start (some 50 us):
// below it the pages are few and the plots take about a millisecond.
constexpr std::int32_t kHelperSteps = 1 << 16;

// What follows each step: the detailed flag is asked, unless its answer is
// settled, and the step's block and, after the last step, the final block
// go to the listing.
struct TStepListing {
    std::int32_t steps;
    const TSample* X1;
    const TSample* X2;
    const TSample* X3;
    const TDetailedQuery& detailed;
    std::optional<bool> settled;
    const TDecimalSeparator& separator;
    TListing& listing;

    // Steps first to end in order.
    void After(std::int32_t first, std::int32_t end) const {
        if (settled == false) {
            // Nothing to ask, nothing to list but the final block.
            if (first <= steps && steps <= end)
                AppendFinalBlock(listing, steps, X1[steps], X2[steps], X3[steps], separator);
            return;
        }
        // Settled here means detailed.
        for (std::int32_t k = first; k <= end; ++k) {
            if (settled.has_value() || detailed())
                AppendStepBlock(listing, k, X1[k], X2[k], X3[k], separator);
            if (k == steps)
                AppendFinalBlock(listing, k, X1[k], X2[k], X3[k], separator);
        }
    }
};

// The progress hook is told how far the steps are at every kStepsPerReport
// steps, once their blocks are in the listing.
void Report(TRunProgress* progress, std::int32_t end, std::int32_t last) {
    if (progress != nullptr && end % kStepsPerReport == 0)
        progress->Reached(TRunReach{end, last, 0, 0});
}

// Steps 1 to the end, each followed by its blocks; returns lastStep.
// The steps go in batches through the one compiled step loop, and each
// batch's blocks and extremes follow it: the listing, the questions and the
// extremes come out exactly as after each step (the extremes are the same
// comparisons in the same order as one pass after the steps). With blocks
// aside, a batch's blocks are formatted by the helper while the next batch
// is made, and reach the listing after it. A batch that fails is made again
// step by step from its start, after the blocks of the batch before, so
// that the steps before the failing one have their blocks and the failure
// comes from its own step. The progress hook is told after a batch's
// blocks, so a cancel there keeps every block of the steps made.
std::int32_t RunSteps(std::int32_t steps, const TStepFactors& factors, const TSchemeState& start,
                      TSample* X1, TSample* X2, TSample* X3, const TStepListing& listed,
                      TBlocksAside* aside, TPlotsAhead* plotsAhead, TExtremes& extremes,
                      TRunProgress* progress) {
    TSchemeState carried = start;
    // A count below 1 makes one step.
    const std::int32_t last = std::max(steps, 1);
    // The last step of the oldest batch whose blocks are aside.
    std::int32_t asideEnd = 0;
    const auto appendAside = [&] {
        aside->AppendOldest(listed.listing);
        Report(progress, asideEnd, last);
    };
    std::int32_t k = 0;  // the steps made
    do {
        const std::int32_t first = k + 1;
        const std::int32_t end = k + std::min(kStepsPerBatch, last - k);  // no wrap past 2^31 - 1
        const TSchemeState before = carried;
        bool listedAlready = false;
        try {
            AdvanceSteps(first, end, factors, carried, X1, X2, X3);
        } catch (...) {
            if (aside != nullptr && aside->Out() > 0)
                appendAside();
            carried = before;
            for (std::int32_t i = first; i <= end; ++i) {
                AdvanceStep(i, factors, carried, X1, X2, X3);
                listed.After(i, i);
            }
            listedAlready = true;  // the same steps cannot fail one way and not the other
        }
        if (aside != nullptr && !listedAlready) {
            // The separator as it stands now, as the run's thread would read it.
            aside->Format([listed, first, end,
                           separator = std::string(listed.separator.Current())](TListing& buffer) {
                const TFixedSeparator fixed(separator);
                TStepListing{listed.steps,    listed.X1,      listed.X2, listed.X3,
                             listed.detailed, listed.settled, fixed,     buffer}
                    .After(first, end);
            });
            if (aside->Out() > 1)
                appendAside();
            asideEnd = end;
        } else {
            if (!listedAlready)
                listed.After(first, end);
            Report(progress, end, last);
        }
        ExtendExtremes(X1, X2, X3, first, end, extremes);
        if (plotsAhead != nullptr)
            plotsAhead->Reached(end, extremes);
        k = end;
    } while (k < last);
    if (aside != nullptr && aside->Out() > 0)
        appendAside();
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
                    const TDecimalSeparator& separator, TListing& listing, TPlotSurfaces plots,
                    const TRunSupport& support) {
    // Without surfaces nobody sees the plots; only their failures count.
    const bool drawn = !plots.empty();
    if (drawn && plots.size() != kPlotRows.size())
        throw std::invalid_argument("RunCalculation: one surface per plot row, or none");
    listing.Clear();
    // Every surface blank before any text is read, so a bad text leaves them white.
    for (TSurface* surface : plots)
        Blank(*surface);

    // The separator is asked anew at every conversion.
    TRunParams params{};
    params.steps = ConvertStepCount(texts.steps, separator.Current());
    params.q = ConvertReal(texts.q, separator.Current());
    params.r = ConvertReal(texts.r, separator.Current());
    params.b = ConvertReal(texts.b, separator.Current());
    params.h = ConvertReal(texts.h, separator.Current());

    // A count below 0 gets two samples per array and runs like a count of 0.
    const TFitsInMemory systemFits = [](std::uint64_t bytes) { return FitsInMemory(bytes); };
    const TFitsInMemory& fits = support.fits ? support.fits : systemFits;
    TTrajectory trajectory(params.steps, fits, support.keptArrays);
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
    std::optional<bool> settled;
    if (support.detailedSettled)
        settled = detailed();
    const auto isDetailed = [&] { return settled ? *settled : detailed(); };
    if (isDetailed())
        AppendOpeningBlock(listing, X1[0], separator);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, state.det);

    TExtremes extremes{};
    StartExtremes(X1, X2, X3, extremes);
    const TStepListing listed{params.steps, X1, X2, X3, detailed, settled, separator, listing};
    // Declared after the trajectory: stopped before the arrays it reads go.
    std::optional<TBlocksAside> blocksAside;
    if (helper && settled == true && fits(kFormattingHelperBytes)) {
        try {
            blocksAside.emplace(kStepsPerBatch);
        } catch (const std::system_error&) {
            // No thread to be had: the blocks are formatted here.
        } catch (const std::bad_alloc&) {
            // No room for its buffers: the same.
        }
    }
    // A plain run's plots are drawn aside as its steps go, on layers of the
    // surfaces' sizes: the window's thread has little left to draw after them.
    std::optional<TPlotsAhead> plotsAhead;
    // Its layers are asked for first: at 8000 x 8000 they take 256 MB a curve.
    if (drawn && helper && settled == false && fits(TPlotsAhead::LayerBytes(plots))) {
        try {
            plotsAhead.emplace(TPlotSamples{X1, X2, X3, std::max(params.steps, 1), params.h},
                               plots);
        } catch (const std::system_error&) {
            // No thread to be had: the plots are drawn after the steps.
        } catch (const std::bad_alloc&) {
            // The same.
        }
    }
    const std::int32_t lastStep = RunSteps(
        params.steps, factors, state, X1, X2, X3, listed, blocksAside ? &*blocksAside : nullptr,
        plotsAhead ? &*plotsAhead : nullptr, extremes, support.progress);
    blocksAside.reset();

    const bool plain = !isDetailed();
    if (!plain)
        AppendExtremesSummary(listing, extremes, separator);
    FindOverallExtremes(extremes);

    // A plain run has its plots drawn ahead and keeps its arrays aside: each
    // saves milliseconds, which a detailed run, a hundred times longer, would
    // not see, while their memory would add to its peak.
    if (drawn) {
        DrawRunPlots(TPlotSamples{X1, X2, X3, lastStep, params.h}, extremes, plots,
                     support.progress, helper, TRunReach{lastStep, std::max(params.steps, 1), 0, 0},
                     plotsAhead ? &*plotsAhead : nullptr);
    } else {
        // The same failure as the plots drawn blind, in a few dozen points
        // instead of three million (a sixth of a plain run of 10^6 steps).
        CheckPlots(lastStep, params.h, X1[lastStep].t, extremes);
    }
    if (support.samples)
        support.samples(TRunResult{params, extremes, X1, X2, X3, lastStep});
    if (plain)
        trajectory.KeepAsideForNextRun();
}
