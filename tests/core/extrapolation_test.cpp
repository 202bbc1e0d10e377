// The extrapolation to h -> 0 and what feeds it: Richardson's table on
// measures of known expansion, the noise it carries, the spectrum of a run
// never stored against the stored run's bit for bit, the batch means' band
// against a sequence of known spread, and the extrapolated spectrum's sum
// against its closed form -(q + 1 + b).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/exceptions.h"
#include "core/lyapunov.h"
#include "core/lyapunov_band.h"
#include "core/measure_span.h"
#include "core/richardson.h"
#include "core/step_scheme.h"
#include "core/streamed_lyapunov.h"

namespace {

std::vector<double> Levels(double h, const std::function<double(double)>& f) {
    std::vector<double> values;
    for (int i = 0; i < 4; ++i)
        values.push_back(f(std::ldexp(h, -i)));
    return values;
}

TEST(Richardson, TakesOutOnePowerOfHPerColumn) {
    // A cubic in h is taken out whole by the third column.
    const std::vector<double> cubic =
        Levels(0.1, [](double h) { return 2.0 + 3.0 * h - 5.0 * h * h + 7.0 * h * h * h; });
    const std::vector<std::vector<double>> table = RichardsonTable(cubic);
    ASSERT_EQ(table.size(), 4u);
    ASSERT_EQ(table[3].size(), 4u);
    EXPECT_NEAR(table[3][3], 2.0, 1e-14);
    // 2 f(h/2) - f(h) leaves 5 h^2 / 2 - 21 h^3 / 4, worked by hand.
    EXPECT_NEAR(table[1][1], 2.0 + 2.5 * 0.01 - 5.25 * 0.001, 1e-14);
    const TExtrapolated e = Extrapolate(cubic, std::vector<double>(4, 0.0));
    EXPECT_NEAR(e.value, 2.0, 1e-14);
    EXPECT_LE(std::fabs(e.value - 2.0), e.error);
    EXPECT_LT(e.error, 1e-3);
}

// A measure whose levels are noisier than what h leaves: the deep columns'
// growing weights would multiply the noise, so the estimate stays shallow and
// its error is the noise's.
TEST(Richardson, NoisyLevelsStopAtAShallowColumn) {
    const std::vector<double> values = {1.0021, 0.9987, 1.0012, 0.9995};
    const TExtrapolated e = Extrapolate(values, std::vector<double>(4, 0.002));
    EXPECT_EQ(e.order, 0);
    EXPECT_EQ(e.value, values[3]);
    EXPECT_GE(e.error, 0.004);
}

TEST(Richardson, RefusesASingleLevel) {
    EXPECT_THROW(Extrapolate({1.0}, {0.0}), EMeasureError);
}

struct TStreamCase {
    const char* name;
    TRunParams params;  // q, r, b, h, steps, x0, y0, z0
    std::int32_t transient;
    std::int32_t estimates;
};
const TStreamCase kStreamCases[] = {
    {"within_one_slice", {10.0, 28.0, 8.0 / 3.0, 0.001, 3000, 1.0, 1.0, 1.0}, 300, 7},
    {"over_many_slices", {10.0, 28.0, 3.0, 0.007, 50000, 0.1, 0.1, 0.1}, 4095, 1000},
    {"slice_boundary_at_an_estimate", {16.0, 45.92, 4.0, 0.005, 4096 * 3, 1.0, 2.0, 3.0}, 4096, 2},
    {"no_transient", {10.0, 28.0, 3.0, 0.007, 9000, 0.1, 0.1, 0.1}, 0, 3},
};

// The spectrum stepped a slice at a time is the stored run's to the bit, its
// running estimates too.
TEST(StreamedLyapunov, EqualsTheStoredRunsSpectrum) {
    for (const TStreamCase& row : kStreamCases) {
        SCOPED_TRACE(row.name);
        const TRunParams& p = row.params;
        std::vector<TSample> X1(static_cast<std::size_t>(p.steps) + 1), X2(X1.size()),
            X3(X1.size());
        TSchemeState state{};
        StartScheme(p, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(p.q, p.r, p.b, p.h);
        AdvanceSteps(1, p.steps, MakeStepFactors(p, state.det), state, X1.data(), X2.data(),
                     X3.data());
        const TLyapunovSpectrum stored = MeasureLyapunov(p, X1.data(), X2.data(), X3.data(),
                                                         p.steps, row.transient, row.estimates);
        const TLyapunovSpectrum streamed = StreamLyapunov(p, row.transient, row.estimates);
        ASSERT_EQ(streamed.estimates.size(), stored.estimates.size());
        for (std::size_t i = 0; i < stored.estimates.size(); ++i) {
            EXPECT_EQ(streamed.estimates[i].step, stored.estimates[i].step);
            EXPECT_EQ(streamed.estimates[i].lambda, stored.estimates[i].lambda);
        }
        EXPECT_EQ(streamed.dimension, stored.dimension);
    }
}

TEST(StreamedLyapunov, RefusesWhatItCannotMeasure) {
    EXPECT_THROW(StreamLyapunov({10.0, 28.0, 3.0, 0.007, 100, 0.1, 0.1, 0.1}, 100), EMeasureError);
    EXPECT_THROW(StreamLyapunov({10.0, 28.0, 3.0, 0.0, 100, 0.1, 0.1, 0.1}, 10), EMeasureError);
}

// Running estimates whose steps between estimates have exponents drawn
// independently with a known spread: the band is that spread over the square
// root of the estimates so far, and nothing while too few are in.
TEST(LyapunovBand, IsTheStandardErrorOfIndependentBatches) {
    std::mt19937 random(20261203);
    const double spread = 1.0 / std::sqrt(12.0);  // of a uniform share in [0, 1)
    std::vector<TLyapunovEstimate> estimates;
    const std::int32_t transient = 50, stride = 10;
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::int32_t i = 1; i <= 1600; ++i) {
        TLyapunovEstimate e{transient + i * stride, {}};
        for (int k = 0; k < 3; ++k) {
            sum[k] += static_cast<double>(random()) / 4294967296.0 * (k + 1);
            e.lambda[k] = sum[k] / i;
        }
        estimates.push_back(e);
    }
    const auto band = LyapunovBand(estimates, transient);
    ASSERT_EQ(band.size(), estimates.size());
    EXPECT_FALSE(band[2].has_value());
    ASSERT_TRUE(band[3].has_value());
    for (const std::size_t n : {100u, 400u, 1600u}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(band[n - 1].has_value());
        for (int k = 0; k < 3; ++k) {
            const double expected = (k + 1) * spread / std::sqrt(static_cast<double>(n));
            EXPECT_NEAR((*band[n - 1])[k], expected, 0.35 * expected);
        }
    }
}

TEST(LyapunovBand, SteadyExponentsHaveNoBand) {
    std::vector<TLyapunovEstimate> estimates;
    for (std::int32_t i = 1; i <= 50; ++i)
        estimates.push_back({i * 8, {0.5, 0.0, -2.0}});
    const auto band = LyapunovBand(estimates, 0);
    ASSERT_TRUE(band.back().has_value());
    for (const double e : *band.back())
        EXPECT_NEAR(e, 0.0, 1e-15);
}

// The exponents' sum is the mean of log |det DF| / h, which tends to
// -(q + 1 + b) as h -> 0: the extrapolated exponents meet it within their
// errors, and the levels' sums extrapolated meet it closely.
TEST(ExtrapolatedSpectrum, SumMeetsItsClosedForm) {
    const double q = 10.0, r = 28.0, b = 8.0 / 3.0, h = 0.004;
    const std::int32_t steps = 50000;  // t = 200 at every level
    std::vector<std::vector<double>> values(3), noise(3);
    std::vector<double> sums, sumNoise;
    for (int i = 0; i < 4; ++i) {
        const TRunParams p{q, r, b, std::ldexp(h, -i), steps << i, 1.0, 1.0, 1.0};
        const std::int32_t transient = (steps / 10) << i;
        const TLyapunovSpectrum s = StreamLyapunov(p, transient, 400);
        const auto band = LyapunovBand(s.estimates, transient);
        for (int k = 0; k < 3; ++k) {
            values[k].push_back(s.lambda[k]);
            noise[k].push_back((*band.back())[k]);
        }
        sums.push_back(s.lambda[0] + s.lambda[1] + s.lambda[2]);
        sumNoise.push_back(0.0);
    }
    double sum = 0.0, error = 0.0;
    for (int k = 0; k < 3; ++k) {
        const TExtrapolated e = Extrapolate(values[k], noise[k]);
        sum += e.value;
        error += e.error;
    }
    const double closed = -(q + 1.0 + b);
    EXPECT_NEAR(sum, closed, error);
    // Off by 0.74 at h = 0.004 itself.
    EXPECT_NEAR(Extrapolate(sums, sumNoise).value, closed, 0.01);
}

}  // namespace
