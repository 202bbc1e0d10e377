// A slice of kSliceSteps samples, plus the one before it, lives in three small
// arrays that stay in the cache; the estimates fall where MeasureLyapunov puts
// them, and the frame is advanced over the same steps in the same blocks, so
// its lengths and their logarithms are the same operations on the same bits.
#include "core/streamed_lyapunov.h"

#include <algorithm>
#include <vector>

#include "core/exceptions.h"
#include "core/measure_span.h"
#include "core/sample.h"
#include "core/step_scheme.h"
#include "core/tangent_frame.h"

namespace {

constexpr std::int32_t kSliceSteps = 4096;

}  // namespace

TLyapunovSpectrum StreamLyapunov(const TRunParams& params, std::int32_t transient,
                                 std::int32_t estimateCount) {
    // The run's last step: a count below 1 makes one step.
    const std::int32_t lastStep = std::max(params.steps, 1);
    CheckTransient(transient, lastStep);
    if (params.h == 0.0)
        throw EMeasureError("a step h of 0 makes no time to divide the exponents by");
    // Index 0 holds the sample before the slice.
    std::vector<TSample> X1(kSliceSteps + 1), X2(X1.size()), X3(X1.size());
    TSchemeState state{};
    StartScheme(params, X1.data(), X2.data(), X3.data(), state);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, state.det);
    const std::int32_t steps = lastStep;
    std::int32_t base = 0;  // the step of index 0
    std::int32_t stepped = 0;
    // The frame asks for samples in increasing order, one step on at a
    // time: past the slice, the next slice is stepped, its first sample the
    // last of the one before.
    const auto old = [&](std::int32_t k) {
        if (k > stepped) {
            if (stepped > base) {
                const auto last = static_cast<std::size_t>(stepped - base);
                X1[0] = X1[last];
                X2[0] = X2[last];
                X3[0] = X3[last];
                base = stepped;
            }
            const std::int32_t end = std::min(steps, base + kSliceSteps);
            // The samples' times are the slice's own, which nothing here
            // reads; x, y and z do not depend on them.
            AdvanceSteps(1, end - base, factors, state, X1.data(), X2.data(), X3.data());
            stepped = end;
        }
        const auto i = static_cast<std::size_t>(k - base);
        return TOldSample{X1[i].x, X2[i].x, X3[i].x};
    };
    return SpectrumAlong(params, transient, lastStep, estimateCount, old);
}
