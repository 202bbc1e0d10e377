// The periodic orbits of the scheme's map against what does not come from
// their code: a run of the scheme itself from the orbit's point, its section
// read as --section reads it, comes back to the point after the word's loops;
// the mirror symmetry of the equations; the first order of the scheme in the
// period; the flow's periods in the literature, reached by extrapolation; and
// the words and parameters that have no orbit.
#include "core/periodic_orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/poincare_section.h"
#include "core/richardson.h"
#include "core/run_params.h"
#include "core/step_scheme.h"

namespace {

constexpr double kQ = 10.0, kR = 28.0, kB = 2.6666666666666667;
const std::array<double, 3> kStart = {0.1, 0.1, 0.1};

struct TWordCase {
    const char* word;
    double flowPeriod;  // the flow's, from the published catalogues of Lorenz orbits
};
const TWordCase kWords[] = {{"LR", 1.5586522107162},
                            {"LLR", 2.3059072639398},
                            {"LLLR", 3.0235837034339},
                            {"LLRR", 3.0842767758221}};

class OrbitOfWord : public testing::TestWithParam<TWordCase> {};

// A run of the scheme from (x, y, r - 1), as a run starts, read by the
// program's own section: its n-th crossing is the start again, to within the
// straight line's error between two samples (a start 0.01 off comes back
// farther off), its letters are the word's, and its time is the period.
TEST_P(OrbitOfWord, ARunFromItsPointComesBackAfterItsLoops) {
    const TWordCase& row = GetParam();
    const double h = 0.001;
    const TPeriodicOrbit orbit = FindPeriodicOrbit({kQ, kR, kB, h}, row.word, kStart);
    EXPECT_LE(orbit.closure, 1e-12);
    const std::size_t n = std::string(row.word).size();
    const auto steps = static_cast<std::int32_t>(orbit.period / h) + 10;
    std::vector<TSample> X1(steps + 1), X2(X1.size()), X3(X1.size());
    const double det = StepDeterminant(kQ, kR, kB, h);
    const auto sectionFrom = [&](double x, double y) {
        TRunParams params{kQ, kR, kB, h, steps, x, y, SectionLevel(kR)};
        TSchemeState state{};
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = det;
        AdvanceSteps(1, steps, MakeStepFactors(params, det), state, X1.data(), X2.data(),
                     X3.data());
        // Sample 0 holds the first step's right-hand sides: the section starts at 1.
        return PoincareSection(X1.data(), X2.data(), X3.data(), 1, steps, SectionLevel(kR));
    };
    const std::vector<TSectionPoint> off = sectionFrom(orbit.x + 0.01, orbit.y);
    ASSERT_GE(off.size(), n);
    EXPECT_GT(std::hypot(off[n - 1].x - orbit.x - 0.01, off[n - 1].y - orbit.y), 0.01);
    const std::vector<TSectionPoint> section = sectionFrom(orbit.x, orbit.y);
    ASSERT_EQ(section.size(), n);
    std::string letters(1, orbit.x < 0.0 ? 'L' : 'R');
    for (std::size_t i = 0; i + 1 < n; ++i)
        letters += section[i].x < 0.0 ? 'L' : 'R';
    EXPECT_EQ(letters, row.word);
    EXPECT_NEAR(section.back().x, orbit.x, 1e-3);
    EXPECT_NEAR(section.back().y, orbit.y, 1e-3);
    EXPECT_NEAR(section.back().t, orbit.period, 1e-5);
    // An unstable orbit: one multiplier out, one far in, their product the
    // contraction of volume over the period, the steps' det DF =
    // (1 + h^2 x^2) / det multiplied up along the run's own samples.
    EXPECT_GT(orbit.multiplier[0], 1.0);
    EXPECT_GT(orbit.multiplier[1], 0.0);
    const double product = orbit.multiplier[0] * orbit.multiplier[1];
    double logVolume = std::log1p(h * h * orbit.x * orbit.x) - std::log(det);
    const std::int32_t last = section.back().step;
    for (std::int32_t k = 1; k < last; ++k)
        logVolume += std::log1p(h * h * X1[k].x * X1[k].x) - std::log(det);
    EXPECT_NEAR(std::log(product), logVolume, 0.02);
}

// At h, h/2, h/4 and h/8 the period's differences halve (first order), and
// the extrapolation reaches the flow's period within the error it gives,
// which is small.
TEST_P(OrbitOfWord, PeriodConvergesAtFirstOrderToTheFlows) {
    const TWordCase& row = GetParam();
    std::vector<double> periods;
    std::optional<std::array<double, 2>> seed;
    for (int i = 0; i < 4; ++i) {
        const TPeriodicOrbit orbit =
            FindPeriodicOrbit({kQ, kR, kB, std::ldexp(0.0005, -i)}, row.word, kStart, seed);
        seed = std::array<double, 2>{orbit.x, orbit.y};
        periods.push_back(orbit.period);
    }
    for (int i = 0; i + 2 < 4; ++i) {
        const double order =
            std::log2((periods[i + 1] - periods[i]) / (periods[i + 2] - periods[i + 1]));
        EXPECT_NEAR(order, 1.0, 0.05) << "levels " << i << " to " << i + 2;
    }
    const TExtrapolated flow = Extrapolate(periods, std::vector<double>(4, 1e-14));
    EXPECT_LT(flow.error, 1e-5);
    EXPECT_NEAR(flow.value, row.flowPeriod, std::max(flow.error, 1e-7));
}

INSTANTIATE_TEST_SUITE_P(Words, OrbitOfWord, testing::ValuesIn(kWords),
                         [](const testing::TestParamInfo<TWordCase>& row) {
                             return std::string(row.param.word);
                         });

// The equations are the same under (x, y) -> (-x, -y), and so is the scheme,
// sign for sign: the mirror word's orbit is the mirror point. A rotation of
// the word is the same orbit from another of its points: the same period and
// multipliers.
TEST(PeriodicOrbit, MirrorAndRotationAreTheSameOrbit) {
    const TOrbitParams params{kQ, kR, kB, 0.0005};
    const TPeriodicOrbit llr = FindPeriodicOrbit(params, "LLR", kStart);
    const TPeriodicOrbit rrl = FindPeriodicOrbit(params, "RRL", kStart);
    EXPECT_EQ(rrl.x, -llr.x);
    EXPECT_EQ(rrl.y, -llr.y);
    EXPECT_EQ(rrl.period, llr.period);
    const TPeriodicOrbit rll = FindPeriodicOrbit(params, "RLL", kStart);
    EXPECT_NEAR(rll.period, llr.period, 1e-13 * llr.period);
    EXPECT_NEAR(rll.multiplier[0], llr.multiplier[0], 1e-9 * llr.multiplier[0]);
    EXPECT_NEAR(rll.multiplier[1], llr.multiplier[1], 1e-6 * llr.multiplier[1]);
}

struct TNoOrbitCase {
    const char* name;
    TOrbitParams params;
    const char* word;
    const char* message;
};
const TNoOrbitCase kNoOrbit[] = {
    {"empty_word", {kQ, kR, kB, 0.001}, "", "the word is 1 to 24 letters L and R"},
    {"other_letters", {kQ, kR, kB, 0.001}, "LRX", "the word is 1 to 24 letters L and R"},
    {"too_long",
     {kQ, kR, kB, 0.001},
     "LRRLRRLRRLRRLRRLRRLRRLRRL",
     "the word is 1 to 24 letters L and R"},
    {"repeated_word", {kQ, kR, kB, 0.001}, "LRLR", "LRLR is LR repeated: ask for LR"},
    {"one_fixed_point_only",
     {kQ, kR, kB, 0.001},
     "L",
     "no orbit of L: the loops close onto a fixed point"},
    {"stable_fixed_points", {kQ, 10.0, kB, 0.001}, "LR", "no loops spell LR"},
    {"zero_step", {kQ, kR, kB, 0.0}, "LR", "a periodic orbit needs a step h above 0"},
    {"backward_step", {kQ, kR, kB, -0.001}, "LR", "a periodic orbit needs a step h above 0"},
};

TEST(PeriodicOrbit, RefusesWhatHasNoOrbit) {
    for (const TNoOrbitCase& row : kNoOrbit) {
        SCOPED_TRACE(row.name);
        try {
            FindPeriodicOrbit(row.params, row.word, kStart);
            ADD_FAILURE() << "no failure";
        } catch (const EMeasureError& e) {
            EXPECT_NE(e.Message().find(row.message), std::string::npos) << e.Message();
        }
    }
}

}  // namespace
