// The step scheme bit for bit on the default run, against a step solved by
// hand, against a problem with a known solution, and at each failure.
#include "core/step_scheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/exceptions.h"
#include "core/run_params.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::Bits;

TRunParams DefaultParams(std::int32_t steps = 1500) {
    return TRunParams{10.0, 28.0, 3.0, 0.007, steps, 0.1, 0.1, 0.1};
}

// A trajectory run straight through the scheme, as the run drives it.
struct TSchemeRun {
    explicit TSchemeRun(const TRunParams& p)
        : params(p), X1(static_cast<std::size_t>(p.steps) + 2), X2(X1.size()), X3(X1.size()) {
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    }
    void Step(std::int32_t k) { AdvanceStep(k, params, state, X1.data(), X2.data(), X3.data()); }

    TRunParams params;
    std::vector<TSample> X1, X2, X3;
    TSchemeState state{};
};

struct TWorkedSample {
    std::int32_t k;
    double x, y, z, t;
};

// Shortest decimals of the default run's samples, each naming one double.
const TWorkedSample kWorkedSamples[] = {
    {0, 0.1, 0.09993, 0.10007, 0.0},
    {1, 0.10123908363650036, 0.11894027844364854, 0.09801175318315376, 0.007},
    {2, 0.10365841735447803, 0.138220327611302, 0.09607839668632075, 0.014},
    {3, 0.10721732060015296, 0.1580587955383662, 0.09420048049869303, 0.021},
    {1500, 4.966502489389013, 8.334167791554542, 16.028425330703556, 10.5},
};

TEST(WorkedExample, DeterminantAndFirstNumerator) {
    EXPECT_EQ(Bits(StepDeterminant(10.0, 28.0, 3.0, 0.007)), Bits(1.08610917));
    // With det = 1 the quotient is the numerator itself.
    EXPECT_EQ(Bits(SolveX(0.1, 0.09993, 0.10007, 1.0, 10.0, 3.0, 0.007)), Bits(0.1099566971));
    // Every operation rounded to double gives another determinant.
    const double h = 0.007;
    const double beta = 3.0 * h + 1.0;
    const double plainDet = beta * (1.0 + h) * (10.0 * h + 1.0) - beta * (28.0 * h) * (10.0 * h);
    EXPECT_EQ(Bits(plainDet), Bits(1.0861091699999998));
}

TEST(WorkedExample, SamplesBitForBit) {
    TSchemeRun run(DefaultParams());
    for (std::int32_t k = 1; k <= 1500; ++k)
        run.Step(k);
    for (const TWorkedSample& want : kWorkedSamples) {
        SCOPED_TRACE(want.k);
        for (const auto* array : {&run.X1, &run.X2, &run.X3}) {
            EXPECT_EQ(Bits((*array)[static_cast<std::size_t>(want.k)].t), Bits(want.t));
        }
        EXPECT_EQ(Bits(run.X1[static_cast<std::size_t>(want.k)].x), Bits(want.x));
        EXPECT_EQ(Bits(run.X2[static_cast<std::size_t>(want.k)].x), Bits(want.y));
        EXPECT_EQ(Bits(run.X3[static_cast<std::size_t>(want.k)].x), Bits(want.z));
    }
}

TEST(WorkedExample, CarriedValues) {
    TSchemeRun run(DefaultParams());
    EXPECT_EQ(Bits(run.state.xPrev), Bits(0.1));
    EXPECT_EQ(Bits(run.state.yRhs), Bits(0.09993));
    EXPECT_EQ(Bits(run.state.zRhs), Bits(0.10007));
    run.Step(1);
    EXPECT_EQ(Bits(run.state.xPrev), Bits(0.10123908363650036));
    EXPECT_EQ(Bits(run.state.yRhs), Bits(0.11887082010310346));
    EXPECT_EQ(Bits(run.state.zRhs), Bits(0.0980960430167335));
    run.Step(2);
    EXPECT_EQ(Bits(run.state.yRhs), Bits(0.13815061226950479));
    EXPECT_EQ(Bits(run.state.zRhs), Bits(0.09617869058916559));
    EXPECT_EQ(Bits(run.state.det), Bits(1.08610917));
}

TEST(WorkedExample, TimeIsTheProductNotARunningSum) {
    TSchemeRun run(DefaultParams());
    double sum = 0.0;
    for (std::int32_t k = 1; k <= 1500; ++k) {
        run.Step(k);
        sum += 0.007;
    }
    EXPECT_EQ(Bits(run.X1[1500].t), Bits(10.5));
    EXPECT_EQ(Bits(sum), Bits(10.499999999999716));
}

TEST(WorkedExample, SolvesAloneMatchTheStep) {
    TSchemeRun run(DefaultParams(3));
    run.Step(1);
    const TSchemeState s = run.state;
    run.Step(2);
    EXPECT_EQ(Bits(SolveX(s.xPrev, s.yRhs, s.zRhs, s.det, 10.0, 3.0, 0.007)), Bits(run.X1[2].x));
    EXPECT_EQ(Bits(SolveY(s.xPrev, s.yRhs, s.zRhs, s.det, 10.0, 28.0, 3.0, 0.007)),
              Bits(run.X2[2].x));
    EXPECT_EQ(Bits(SolveZ(s.xPrev, s.yRhs, s.zRhs, s.det, 10.0, 28.0, 3.0, 0.007)),
              Bits(run.X3[2].x));
}

// z from the Cramer quotient differs in its last bits from zRhs / beta in many
// steps; a scheme that took the shortcut would agree everywhere.
TEST(WorkedExample, CramerZIsNotTheShortcut) {
    TSchemeRun run(DefaultParams());
    int differing = 0;
    const TExtended beta =
        TExtended::FromDouble(3.0) * TExtended::FromDouble(0.007) + TExtended::FromInt(1);
    for (std::int32_t k = 1; k <= 1500; ++k) {
        const double shortcut = Dbl(TExtended::FromDouble(run.state.zRhs) / beta);
        run.Step(k);
        if (Bits(shortcut) != Bits(run.X3[static_cast<std::size_t>(k)].x))
            ++differing;
    }
    EXPECT_EQ(differing, 646);
}

// q = r = b = h = 1 from (1, 1, 1): the right-hand sides are 0 and 2, and the
// system 2x - y = 1, -x + 2y = 0, 2z = 2 gives x = 2/3, y = 1/3, z = 1, det 6.
TEST(HandWorkedStep, UnitParameters) {
    TSchemeRun run(TRunParams{1.0, 1.0, 1.0, 1.0, 1, 1.0, 1.0, 1.0});
    EXPECT_EQ(run.X2[0].x, 0.0);
    EXPECT_EQ(run.X3[0].x, 2.0);
    EXPECT_EQ(run.state.det, 6.0);
    run.Step(1);
    EXPECT_EQ(Bits(run.X1[1].x), Bits(2.0 / 3.0));
    EXPECT_EQ(Bits(run.X2[1].x), Bits(1.0 / 3.0));
    EXPECT_EQ(Bits(run.X3[1].x), Bits(1.0));
    EXPECT_EQ(Bits(run.X1[1].t), Bits(1.0));
    EXPECT_EQ(Bits(run.state.yRhs), Bits(-1.0 / 3.0));  // y - h x z
    // h x y + z: (2/3)(1/3) + 1 rounded to 64 bits and then to 53, worked out in
    // exact fractions; one rounding in doubles would give 1.2222222222222223.
    EXPECT_EQ(Bits(run.state.zRhs), Bits(0x1.38e38e38e38e3p+0));
}

// With q = r = 0 and b = 1, x stays x0 = c and y + iz turns as
// exp((-1 + ic) t): a known solution. The scheme is first order, so halving
// the step roughly halves the error at t = 1.
TEST(Convergence, ErrorHalvesWithTheStep) {
    const double c = 2.0;
    const auto errorAtOne = [&](std::int32_t steps) {
        const double h = 1.0 / steps;
        TSchemeRun run(TRunParams{0.0, 0.0, 1.0, h, steps, c, 1.0, 0.0});
        for (std::int32_t k = 1; k <= steps; ++k)
            run.Step(k);
        const auto last = static_cast<std::size_t>(steps);
        EXPECT_EQ(run.X1[last].x, c);
        const double y = std::exp(-1.0) * std::cos(c);
        const double z = std::exp(-1.0) * std::sin(c);
        return std::hypot(run.X2[last].x - y, run.X3[last].x - z);
    };
    double previous = errorAtOne(100);
    for (std::int32_t steps : {200, 400, 800}) {
        SCOPED_TRACE(steps);
        const double error = errorAtOne(steps);
        EXPECT_GT(previous / error, 1.8);
        EXPECT_LT(previous / error, 2.2);
        previous = error;
    }
}

TEST(ZeroStep, EverySampleIsTheInitialState) {
    TSchemeRun run(TRunParams{10.0, 28.0, 3.0, 0.0, 50, 0.1, -0.25, 3.5});
    EXPECT_EQ(run.state.det, 1.0);
    for (std::int32_t k = 1; k <= 50; ++k)
        run.Step(k);
    for (std::size_t i = 0; i <= 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bits(run.X1[i].x), Bits(0.1));
        EXPECT_EQ(Bits(run.X2[i].x), Bits(-0.25));
        EXPECT_EQ(Bits(run.X3[i].x), Bits(3.5));
        EXPECT_EQ(Bits(run.X1[i].t), Bits(0.0));
    }
}

TEST(StartScheme, ZeroInitialXKeepsYAndZ) {
    TSchemeRun run(TRunParams{10.0, 28.0, 3.0, 0.007, 1, 0.0, 0.3, -0.7});
    EXPECT_EQ(Bits(run.X2[0].x), Bits(0.3));
    EXPECT_EQ(Bits(run.X3[0].x), Bits(-0.7));
    EXPECT_EQ(Bits(run.X1[0].t), Bits(0.0));
}

TEST(SchemeFailures, ZeroDeterminant) {
    // beta = 2 * -0.5 + 1 is exactly 0: det and both numerators are 0.
    EXPECT_EQ(StepDeterminant(10.0, 28.0, 2.0, -0.5), 0.0);
    EXPECT_THROW(SolveX(0.1, 0.1, 0.1, 0.0, 10.0, 2.0, -0.5), EInvalidOp);
    // q = 2, r = 0, b = 3, h = -0.5: det = 0 with a numerator near 0.0275.
    EXPECT_EQ(StepDeterminant(2.0, 0.0, 3.0, -0.5), 0.0);
    const double n = SolveX(0.1, 0.1 + 0.5 * 0.1 * 0.1, 0.1, 1.0, 2.0, 3.0, -0.5);
    EXPECT_NEAR(n, 0.0275, 1e-12);
    EXPECT_THROW(SolveX(0.1, 0.105, 0.1, 0.0, 2.0, 3.0, -0.5), EZeroDivide);
}

TEST(SchemeFailures, ZeroDeterminantFailsAfterTheTimesOfSampleOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TRunParams params{2.0, 0.0, 3.0, -0.5, 1, 0.1, 0.1, 0.1};
    std::vector<TSample> X1(3, TSample{nan, nan}), X2(X1), X3(X1);
    TSchemeState state{};
    StartScheme(params, X1.data(), X2.data(), X3.data(), state);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    EXPECT_THROW(AdvanceStep(1, params, state, X1.data(), X2.data(), X3.data()), EZeroDivide);
    for (const auto* array : {&X1, &X2, &X3})
        EXPECT_EQ((*array)[1].t, -0.5);
    EXPECT_TRUE(std::isnan(X1[1].x));
}

TEST(SchemeFailures, DeterminantBeyondDoubleRange) {
    TRunParams params = DefaultParams(1);
    params.h = 1e200;
    std::vector<TSample> X1(3), X2(3), X3(3);
    TSchemeState state{};
    StartScheme(params, X1.data(), X2.data(), X3.data(), state);
    // Sample 0 holds about -1e198 and 1e198.
    EXPECT_NEAR(X2[0].x / -1e198, 1.0, 1e-9);
    EXPECT_NEAR(X3[0].x / 1e198, 1.0, 1e-9);
    try {
        StepDeterminant(params.q, params.r, params.b, params.h);
        ADD_FAILURE() << "no failure";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), "Floating point overflow");
    }
}

// P and U of the determinant lie beyond the double range, their difference
// inside it: no failure, since only det is rounded.
TEST(SchemeFailures, IntermediatesBeyondDoubleRangeDoNotFail) {
    // b = 0, h = 4, q = 1e308, r = 1.25: P = 5 * (4e308 + 1) and U = 20 * 4e308,
    // both near 2e309; in doubles they would be infinite and P - U a NaN.
    double det = 1.0;
    EXPECT_NO_THROW(det = StepDeterminant(1e308, 1.25, 0.0, 4.0));
    EXPECT_TRUE(std::isfinite(det));
    EXPECT_LT(std::fabs(det), 1e300);
}

}  // namespace
