// The run's steps in RunCalculation's order, through one buffer of
// kBatchSteps samples per variable (192 KiB in all): converted texts, sample
// 0, the determinant, the steps batch by batch with their extremes, then the
// plots' failures from the extremes.
#include "run/streamed_run.h"

#include <algorithm>
#include <array>

#include "core/extremes.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "present/plots.h"

namespace {

// Samples per batch: a batch is still in the cache when the sink reads it.
constexpr std::int32_t kBatchSteps = 1 << 12;

}  // namespace

TStreamedEnd RunStreamed(const TRunTexts& texts, const TDecimalSeparator& separator,
                         const TSampleBatchSink& sink) {
    // Converted in the run's order, each with the separator as it stands.
    TRunParams params{};
    params.steps = ConvertStepCount(texts.steps, separator.Current());
    params.q = ConvertReal(texts.q, separator.Current());
    params.r = ConvertReal(texts.r, separator.Current());
    params.b = ConvertReal(texts.b, separator.Current());
    params.h = ConvertReal(texts.h, separator.Current());
    params.x0 = ConvertReal(texts.x0, separator.Current());
    params.y0 = ConvertReal(texts.y0, separator.Current());
    params.z0 = ConvertReal(texts.z0, separator.Current());

    // The buffers live with the thread: a sweep's worker reuses them.
    static thread_local std::array<std::array<TSample, kBatchSteps>, 3> buffer;
    TSample* const X1 = buffer[0].data();
    TSample* const X2 = buffer[1].data();
    TSample* const X3 = buffer[2].data();

    TSchemeState state{};
    StartScheme(params, X1, X2, X3, state);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, state.det);
    TExtremes extremes{};
    StartExtremes(X1, X2, X3, extremes);

    // A count below 1 makes one step.
    const std::int32_t last = std::max(params.steps, 1);
    // Batch 0 holds sample 0 and the steps after it; each later one starts
    // at element 0.
    std::int32_t first = 0;
    std::int32_t made = 1;
    std::int32_t count = 0;
    for (;;) {
        // No wrap past 2^31 - 1.
        const std::int32_t end = first + std::min(kBatchSteps - 1, last - first);
        AdvanceStepsInto(first + made, end, factors, state, X1 + made, X2 + made, X3 + made);
        count = end - first + 1;
        ExtendExtremes(X1, X2, X3, made, count - 1, extremes);
        sink(TSampleBatch{first, count, last, X1, X2, X3});
        if (end == last)
            break;
        first = end + 1;
        made = 0;
    }

    FindOverallExtremes(extremes);
    const std::size_t lastIndex = static_cast<std::size_t>(count - 1);
    CheckPlots(last, params.h, X1[lastIndex].t, extremes);
    return TStreamedEnd{last, X1[lastIndex], X2[lastIndex], X3[lastIndex]};
}
