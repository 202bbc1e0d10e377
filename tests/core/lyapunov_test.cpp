// The Lyapunov spectrum against what does not come from its code: the sum of
// the exponents against the closed form of log |det DF| from the scheme, the
// literature's exponents of the flow at q = 10, r = 28, b = 8/3, the
// eigenvalues of the step linearised at a stable origin, and hand-worked
// Kaplan-Yorke dimensions; and the runs it refuses.
#include "core/lyapunov.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/exceptions.h"
#include "core/measure_span.h"
#include "core/step_scheme.h"

namespace {

// A trajectory made straight by the scheme, as the run makes it.
struct TSchemeRun {
    explicit TSchemeRun(const TRunParams& p)
        : params(p), X1(static_cast<std::size_t>(p.steps) + 2), X2(X1.size()), X3(X1.size()) {
        TSchemeState state{};
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        AdvanceSteps(1, params.steps, MakeStepFactors(params, state.det), state, X1.data(),
                     X2.data(), X3.data());
    }
    TLyapunovSpectrum Spectrum(std::int32_t estimates = 1) const {
        return MeasureLyapunov(params, X1.data(), X2.data(), X3.data(), params.steps,
                               DefaultTransient(params.steps), estimates);
    }

    TRunParams params;
    std::vector<TSample> X1, X2, X3;
};

double Sum(const TLyapunovExponents& lambda) {
    return lambda[0] + lambda[1] + lambda[2];
}

struct TParamsCase {
    const char* name;
    TRunParams params;  // q, r, b, h, steps, x0, y0, z0
};

const TParamsCase kSumCases[] = {
    {"default_run", {10.0, 28.0, 3.0, 0.007, 100000, 0.1, 0.1, 0.1}},
    {"literature_step", {10.0, 28.0, 8.0 / 3.0, 0.001, 100000, 1.0, 1.0, 1.0}},
    {"periodic_r160", {10.0, 160.0, 8.0 / 3.0, 0.002, 100000, 1.0, 1.0, 1.0}},
    {"stable_origin", {10.0, 0.5, 8.0 / 3.0, 0.01, 20000, 1.0, -2.0, 3.0}},
    {"coarse_step", {16.0, 45.92, 4.0, 0.01, 50000, -3.0, 5.0, 20.0}},
    {"backward_in_time", {10.0, 28.0, 3.0, -0.001, 300, 0.1, 0.1, 0.1}},
    // lambda2 and lambda3 of 1.5 and 32 per step apart: a block of steps
    // between reorthonormalisations as long as for the default run drowns
    // lambda2 (the sum was off by 1.5e-6 of itself).
    {"fast_mode_needs_short_blocks", {300.0, 0.5, 8.0 / 3.0, 0.01, 4000, 0.0, 0.0, 0.0}},
};

// log |det DF| = log(1 + h^2 x^2) - log |det|, x the old sample's, so the sum
// of the exponents is the mean of that over the measured steps, over h.
TEST(LyapunovSpectrum, SumIsTheMeanLogDeterminantOfTheStep) {
    for (const TParamsCase& row : kSumCases) {
        SCOPED_TRACE(row.name);
        const TSchemeRun run(row.params);
        const TRunParams& p = row.params;
        const double logDet = std::log(std::fabs(StepDeterminant(p.q, p.r, p.b, p.h)));
        const std::int32_t transient = DefaultTransient(p.steps);
        double total = 0.0;
        for (std::int32_t k = transient + 1; k <= p.steps; ++k) {
            const double x = k == 1 ? p.x0 : run.X1[k - 1].x;
            total += std::log1p(p.h * p.h * x * x) - logDet;
        }
        const double want = total / (static_cast<double>(p.steps - transient) * p.h);
        const TLyapunovSpectrum spectrum = run.Spectrum();
        EXPECT_NEAR(Sum(spectrum.lambda), want, 1e-10 * std::fabs(want));
        EXPECT_GE(spectrum.lambda[0], spectrum.lambda[1]);
        EXPECT_GE(spectrum.lambda[1], spectrum.lambda[2]);
    }
}

// The flow's exponents (0.9056, 0, -14.5723) are the limit h -> 0; the
// scheme's are off by terms of first order in h. The closed form above gives
// their size for the sum: log det / h = (q + 1 + b) - h (qr - q + (1 + q)^2 / 2
// + b^2 / 2) + O(h^2), and log(1 + h^2 x^2) / h = h x^2 + ..., so the sum
// moves by h (334 + mean x^2), 0.39 at h = 0.001, against the flow's
// -(q + 1 + b). No exponent moves by more than that first-order term plus
// the wander of a finite-time estimate over 900 time units (0.02); most of it
// falls on lambda3. That the difference is first order shows in its halving
// with h. lambda2 belongs to the direction along the orbit, which the map
// neither stretches nor shrinks in the long run: it tends to 0 as 1 / time.
TEST(LyapunovSpectrum, LiteratureExponentsAtSmallStep) {
    const TLyapunovExponents literature{0.9056, 0.0, -14.5723};
    const TSchemeRun run({10.0, 28.0, 8.0 / 3.0, 0.001, 1000000, 1.0, 1.0, 1.0});
    const TLyapunovSpectrum spectrum = run.Spectrum(10);
    const double sumShift = Sum(spectrum.lambda) + (10.0 + 1.0 + 8.0 / 3.0);
    EXPECT_NEAR(sumShift, 0.39, 0.02);
    EXPECT_NEAR(spectrum.lambda[0], literature[0], std::fabs(sumShift) + 0.02);
    EXPECT_NEAR(spectrum.lambda[2], literature[2], std::fabs(sumShift) + 0.02);
    EXPECT_NEAR(spectrum.lambda[1], 0.0, 0.005);
    EXPECT_LT(std::fabs(spectrum.lambda[1]), std::fabs(spectrum.estimates.front().lambda[1]));
    EXPECT_NEAR(spectrum.dimension, 2.0 + 0.9056 / 14.5723, 0.01);

    // Twice the step, twice the difference from the flow's exponents: lambda3
    // closely, lambda1 through the wander of its estimate (0.005 of 0.03).
    const TSchemeRun coarse({10.0, 28.0, 8.0 / 3.0, 0.002, 500000, 1.0, 1.0, 1.0});
    const TLyapunovExponents twice = coarse.Spectrum().lambda;
    const double ratio1 = (twice[0] - literature[0]) / (spectrum.lambda[0] - literature[0]);
    const double ratio3 = (twice[2] - literature[2]) / (spectrum.lambda[2] - literature[2]);
    EXPECT_NEAR(ratio1, 2.0, 0.7);
    EXPECT_NEAR(ratio3, 2.0, 0.2);
}

// The eigenvalues of DF at the origin, A^-1, worked from A's own entries: the
// 2 x 2 block [[1 + hq, -hq], [-hr, 1 + h]] and 1 + hb.
TLyapunovExponents OriginExponents(const TRunParams& p) {
    const double h = p.h;
    const double trace = (1.0 + h * p.q) + (1.0 + h);
    const double det = (1.0 + h * p.q) * (1.0 + h) - (h * p.q) * (h * p.r);
    const double root = std::sqrt(trace * trace - 4.0 * det);
    const double small = (trace - root) / 2.0;
    const double large = (trace + root) / 2.0;
    // An eigenvalue mu of A is 1 / mu of DF: exponent -log(mu) / h.
    TLyapunovExponents lambda{-std::log(small) / h, -std::log(large) / h,
                              -std::log(1.0 + h * p.b) / h};
    std::sort(lambda.begin(), lambda.end(), std::greater<>());
    return lambda;
}

struct TOriginCase {
    const char* name;
    TRunParams params;
    double tolerance;
};

const TOriginCase kOriginCases[] = {
    // Starting at the origin, every step is A^-1 itself.
    {"start_at_origin", {10.0, 0.5, 8.0 / 3.0, 0.01, 20000, 0.0, 0.0, 0.0}, 1e-9},
    // Elsewhere the products fade as the trajectory sinks in: x and z fall as
    // exp(-0.47 t) and exp(-2.7 t) or faster, so after the 20 time units of
    // the transient what is left of them moves the mean by far below 1e-6.
    {"start_off_origin", {10.0, 0.5, 8.0 / 3.0, 0.01, 20000, 1.0, -2.0, 3.0}, 1e-6},
    {"larger_step", {10.0, 0.5, 3.0, 0.05, 4000, 0.1, 0.1, 0.1}, 1e-6},
    // The fast mode shrinks 11-fold a step while the other two hardly move:
    // blocks that grew on the first and last length alone lost it to NaN.
    {"fast_mode_needs_short_blocks", {1000.0, 0.5, 8.0 / 3.0, 0.01, 4000, 0.0, 0.0, 0.0}, 1e-9},
};

TEST(LyapunovSpectrum, StableOriginGivesTheLinearisedStepsEigenvalues) {
    for (const TOriginCase& row : kOriginCases) {
        SCOPED_TRACE(row.name);
        const TLyapunovExponents want = OriginExponents(row.params);
        const TLyapunovSpectrum spectrum = TSchemeRun(row.params).Spectrum();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LT(spectrum.lambda[i], 0.0);
            EXPECT_NEAR(spectrum.lambda[i], want[i], row.tolerance) << "lambda" << i + 1;
        }
        EXPECT_EQ(spectrum.dimension, 0.0);
    }
}

TEST(LyapunovSpectrum, RunningEstimatesEndAtTheSpectrum) {
    const TSchemeRun run({10.0, 28.0, 3.0, 0.007, 10007, 0.1, 0.1, 0.1});
    const TLyapunovSpectrum spectrum = run.Spectrum(7);
    // 9007 measured steps in 7 strides of 1287, the last shorter.
    ASSERT_EQ(spectrum.estimates.size(), 7U);
    EXPECT_EQ(spectrum.estimates.front().step, 1000 + 1287);
    EXPECT_EQ(spectrum.estimates[5].step, 1000 + 6 * 1287);
    EXPECT_EQ(spectrum.estimates.back().step, 10007);
    EXPECT_EQ(spectrum.estimates.back().lambda, spectrum.lambda);
    // More estimates than steps: one per step.
    const TLyapunovSpectrum dense =
        MeasureLyapunov(run.params, run.X1.data(), run.X2.data(), run.X3.data(), 20, 15, 100);
    ASSERT_EQ(dense.estimates.size(), 5U);
    EXPECT_EQ(dense.estimates.front().step, 16);
}

struct TRefusedCase {
    const char* name;
    double h;
    std::int32_t lastStep;
    std::int32_t transient;
    const char* message;
};

const TRefusedCase kRefusedCases[] = {
    {"transient_of_whole_run", 0.007, 1500, 1500,
     "the transient of 1500 steps leaves none of the run's 1500 steps to measure"},
    {"transient_beyond_run", 0.007, 10, 2000,
     "the transient of 2000 steps leaves none of the run's 10 steps to measure"},
    {"negative_transient", 0.007, 10, -1, "the transient of -1 steps is below 0"},
    {"step_of_zero", 0.0, 10, 1, "a step h of 0 makes no time to divide the exponents by"},
};

TEST(LyapunovSpectrum, RefusesWhatItCannotMeasure) {
    for (const TRefusedCase& row : kRefusedCases) {
        SCOPED_TRACE(row.name);
        const TSchemeRun run({10.0, 28.0, 3.0, row.h, row.lastStep, 0.1, 0.1, 0.1});
        try {
            MeasureLyapunov(run.params, run.X1.data(), run.X2.data(), run.X3.data(), row.lastStep,
                            row.transient);
            ADD_FAILURE() << "no failure";
        } catch (const EMeasureError& e) {
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

struct TDimensionCase {
    const char* name;
    TLyapunovExponents lambda;
    double want;
};

const TDimensionCase kDimensionCases[] = {
    {"strange_attractor", {1.0, 0.0, -4.0}, 2.25},     {"limit_cycle", {0.0, -1.0, -2.0}, 1.0},
    {"one_stretch_two_folds", {1.0, -2.0, -3.0}, 1.5}, {"stable_point", {-0.5, -1.0, -2.0}, 0.0},
    {"volume_growing", {1.0, 0.5, -0.25}, 3.0},
};

TEST(KaplanYorkeDimension, HandWorkedSpectra) {
    for (const TDimensionCase& row : kDimensionCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KaplanYorkeDimension(row.lambda), row.want);
    }
}

}  // namespace
