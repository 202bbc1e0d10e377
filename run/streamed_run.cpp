// The runs' steps in RunCalculation's order, each through a buffer of
// kBatchSteps samples per variable (192 KiB): converted texts, sample 0, the
// determinant, the steps batch by batch with their extremes, in lockstep
// when there are several, then the plots' failures from the extremes.
#include "run/streamed_run.h"

#include <algorithm>
#include <array>

#include "core/extremes.h"
#include "core/run_params.h"
#include "core/step_lockstep.h"
#include "core/step_scheme.h"
#include "present/plots/plots.h"

namespace {

// Samples per batch: a batch is still in the cache when the sink reads it.
constexpr std::int32_t kBatchSteps = 1 << 12;

// One run's state between batches.
struct TLaneRun {
    std::vector<TSample> buffer;  // X1, X2 and X3, kBatchSteps each
    TRunParams params{};
    TLockstepLane lane;
    std::int32_t last = 0;
    std::int32_t count = 0;  // samples in the latest batch
    TExtremes extremes{};
    bool stepping = false;
};

// Converted in the run's order, each text with the separator as it stands,
// sample 0 made and the factors formed; throws as the run would.
void Prepare(const TRunTexts& texts, const TDecimalSeparator& separator, TLaneRun& run) {
    TRunParams& params = run.params;
    params.steps = ConvertStepCount(texts.steps, separator.Current());
    params.q = ConvertReal(texts.q, separator.Current());
    params.r = ConvertReal(texts.r, separator.Current());
    params.b = ConvertReal(texts.b, separator.Current());
    params.h = ConvertReal(texts.h, separator.Current());
    params.x0 = ConvertReal(texts.x0, separator.Current());
    params.y0 = ConvertReal(texts.y0, separator.Current());
    params.z0 = ConvertReal(texts.z0, separator.Current());

    run.buffer.resize(3 * static_cast<std::size_t>(kBatchSteps));
    run.lane.X1 = run.buffer.data();
    run.lane.X2 = run.lane.X1 + kBatchSteps;
    run.lane.X3 = run.lane.X2 + kBatchSteps;
    StartScheme(params, run.lane.X1, run.lane.X2, run.lane.X3, run.lane.state);
    run.lane.state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    run.lane.factors = MakeStepFactors(params, run.lane.state.det);
    StartExtremes(run.lane.X1, run.lane.X2, run.lane.X3, run.extremes);
    // A count below 1 makes one step.
    run.last = std::max(params.steps, 1);
    run.stepping = true;
}

// The steps of the batch from first of every run still stepping, together up
// to the least of their ends and each alone after it. Batch 0 holds sample
// 0 and the steps after it; each later batch starts at element 0.
void StepBatch(std::int64_t first, std::vector<TLaneRun>& runs) {
    std::array<TLockstepLane, kMaxLockstepLanes> lanes;
    std::array<TLaneRun*, kMaxLockstepLanes> of{};
    std::size_t count = 0;
    std::int32_t together = 0;
    for (TLaneRun& run : runs) {
        if (!run.stepping)
            continue;
        run.count = static_cast<std::int32_t>(
            std::min<std::int64_t>(kBatchSteps, std::int64_t{run.last} - first + 1));
        const auto end = static_cast<std::int32_t>(first + run.count - 1);
        together = count == 0 ? end : std::min(together, end);
        lanes[count] = run.lane;
        of[count++] = &run;
        if (count == kMaxLockstepLanes)
            break;
    }
    const auto origin = static_cast<std::int32_t>(first);
    const std::int32_t made = first == 0 ? 1 : 0;
    AdvanceStepsLockstep(origin + made, together, std::span(lanes.data(), count), origin);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t end = origin + of[i]->count - 1;
        if (end > together)
            AdvanceStepsLockstep(together + 1, end, std::span(&lanes[i], 1), origin);
        of[i]->lane = lanes[i];
    }
}

std::vector<TStreamedOutcome> RunTogether(std::span<const TRunTexts> texts,
                                          const TDecimalSeparator& separator,
                                          std::span<const TSampleBatchSink> sinks) {
    std::vector<TStreamedOutcome> outcomes(texts.size());
    std::vector<TLaneRun> runs(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        try {
            Prepare(texts[i], separator, runs[i]);
        } catch (...) {
            outcomes[i].failure = std::current_exception();
        }
    }
    for (std::int64_t first = 0;; first += kBatchSteps) {
        if (std::none_of(runs.begin(), runs.end(), [](const TLaneRun& r) { return r.stepping; }))
            break;
        StepBatch(first, runs);
        const std::int32_t made = first == 0 ? 1 : 0;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            TLaneRun& run = runs[i];
            if (!run.stepping)
                continue;
            if (run.lane.failure) {
                outcomes[i].failure = run.lane.failure;
                run.stepping = false;
                continue;
            }
            ExtendExtremes(run.lane.X1, run.lane.X2, run.lane.X3, made, run.count - 1,
                           run.extremes);
            sinks[i](TSampleBatch{static_cast<std::int32_t>(first), run.count, run.last,
                                  run.lane.X1, run.lane.X2, run.lane.X3});
            if (first + run.count - 1 < run.last)
                continue;
            run.stepping = false;
            const auto at = static_cast<std::size_t>(run.count - 1);
            try {
                FindOverallExtremes(run.extremes);
                CheckPlots(run.last, run.params.h, run.lane.X1[at].t, run.extremes);
                outcomes[i].end = TStreamedEnd{run.last, run.lane.X1[at], run.lane.X2[at],
                                               run.lane.X3[at], run.params};
            } catch (...) {
                outcomes[i].failure = std::current_exception();
            }
        }
    }
    return outcomes;
}

}  // namespace

std::vector<TStreamedOutcome> RunStreamedTogether(std::span<const TRunTexts> texts,
                                                  const TDecimalSeparator& separator,
                                                  std::span<const TSampleBatchSink> sinks) {
    std::vector<TStreamedOutcome> outcomes;
    // Groups of at most kMaxLockstepLanes, each stepped to its end.
    for (std::size_t i = 0; i < texts.size(); i += kMaxLockstepLanes) {
        const std::size_t n = std::min(kMaxLockstepLanes, texts.size() - i);
        for (TStreamedOutcome& o : RunTogether(texts.subspan(i, n), separator, sinks.subspan(i, n)))
            outcomes.push_back(std::move(o));
    }
    return outcomes;
}
