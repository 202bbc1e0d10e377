// The orbits view: each orbit found at the run's parameters is drawn as a
// closed loop over the attractor, x over y, and read by its word and period;
// a word with no orbit there is left out and said to be.
#include "present/explorer/orbit_curves.h"
#include "present/explorer/orbit_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/periodic_orbit.h"
#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"
#include "tests/present/explorer/view_fixtures.h"

namespace {

// The Euler run at q = 10, r = 28, b = 3 with the start it was stepped from,
// which the orbits' search begins at.
std::shared_ptr<TViewRun> ChaoticRun() {
    auto run = MakeLorenzViewRun(20000, 0.005);
    run->x0 = run->y0 = run->z0 = 0.1;
    return run;
}

const TPeriodicOrbit* FoundOf(const TOrbitCurves& curves, const std::string& word) {
    for (const TPeriodicOrbit& orbit : curves.found) {
        if (orbit.word == word)
            return &orbit;
    }
    return nullptr;
}

TEST(OrbitCurves, EachOrbitClosesOnItselfOverTheAttractor) {
    const auto run = ChaoticRun();
    const TOrbitSource source;
    const TOrbitCurves& curves = source.Of(*run);
    // At the classic parameters every word has its orbit.
    ASSERT_EQ(curves.found.size(), kOrbitWords.size());
    EXPECT_TRUE(curves.missing.empty());
    const std::vector<TViewCurve> drawn = source.Curves(*run);
    ASSERT_EQ(drawn.size(), 1 + kOrbitWords.size());
    // The attractor first: the phase view's x over y, every sample.
    EXPECT_EQ(drawn[0].n, std::int64_t{run->lastStep} + 1);
    EXPECT_EQ(drawn[0].U(100), run->X2[100].x);
    EXPECT_EQ(drawn[0].V(100), run->X1[100].x);
    EXPECT_FALSE(drawn[0].guide);
    for (std::size_t i = 0; i < curves.found.size(); ++i) {
        const TPeriodicOrbit& orbit = curves.found[i];
        SCOPED_TRACE(orbit.word);
        EXPECT_EQ(orbit.word, kOrbitWords[i]);
        const TViewCurve& loop = drawn[1 + i];
        EXPECT_TRUE(loop.guide);
        // About one sample per step of the period.
        EXPECT_NEAR(static_cast<double>(loop.n), orbit.period / run->h, 2.0);
        EXPECT_EQ(loop.U(0), orbit.y);
        EXPECT_EQ(loop.V(0), orbit.x);
        const double size = std::hypot(orbit.x, orbit.y);
        const double gap =
            std::hypot(loop.U(loop.n - 1) - loop.U(0), loop.V(loop.n - 1) - loop.V(0));
        EXPECT_LE(gap, (orbit.closure + 1e-14) * size);
        // A loop of the attractor, not a point: it reaches both sides for
        // a word with both letters.
        double low = loop.V(0), high = loop.V(0);
        for (std::int64_t j = 0; j < loop.n; ++j) {
            low = std::min(low, loop.V(j));
            high = std::max(high, loop.V(j));
        }
        EXPECT_LT(low, -5.0);
        EXPECT_GT(high, 5.0);
    }
}

// The readout gives the sample, then each word's period as the listing
// writes numbers; a word with no orbit at the parameters reads as a dash.
TEST(OrbitCurves, ReadoutNamesEachOrbitsPeriodOrItsAbsence) {
    const auto chaotic = ChaoticRun();
    // Below the onset of chaos the trajectory settles onto C+ or C-: there
    // are no loops to seed an orbit from.
    auto settled = ChaoticRun();
    settled->r = 10;
    const TOrbitSource chaoticView;
    const TOrbitSource settledView;
    const TOrbitCurves& found = chaoticView.Of(*chaotic);
    const TOrbitCurves& none = settledView.Of(*settled);
    ASSERT_NE(FoundOf(found, "LR"), nullptr);
    EXPECT_TRUE(none.found.empty());
    EXPECT_EQ(none.missing.size(), kOrbitWords.size());
    EXPECT_EQ(settledView.Curves(*settled).size(), 1U);
    // Newton starts from the run's own loops: a run too short to cross the
    // section has none to start from, at parameters where every orbit is.
    auto brief = ChaoticRun();
    brief->lastStep = 60;
    brief->X1.resize(61);
    brief->X2.resize(61);
    brief->X3.resize(61);
    const TOrbitSource briefView;
    EXPECT_TRUE(briefView.Of(*brief).found.empty());
    EXPECT_EQ(briefView.Of(*brief).missing.size(), kOrbitWords.size());

    std::string periods;
    for (const char* word : kOrbitWords)
        periods +=
            std::string("; ") + word + ": T = " + FormatReal(FoundOf(found, word)->period, ",");
    struct TCase {
        const char* name;
        const TOrbitSource& source;
        const TViewRun& run;
        std::int64_t step;
        std::string want;
    };
    const TCase cases[] = {
        {"found", chaoticView, *chaotic, 123, SampleText(*chaotic, 123, ",") + periods},
        {"none_at_r_10", settledView, *settled, 123,
         SampleText(*settled, 123, ",") + "; LR: —; LLR: —; LLLR: —; LLRR: —"},
        {"off_the_run", chaoticView, *chaotic, chaotic->lastStep + 1, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.source.Readout(c.run, c.step, ","), c.want);
    }
}

}  // namespace
