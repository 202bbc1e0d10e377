// The plots drawn ahead while the steps go on, against DrawPlots after them:
// taken only when they are the same pixels, whatever the extremes did on the
// way; dropped, with the surfaces untouched, when the run's scales differ
// from those drawn with or a point or a scale fails; and a helper that stops
// when the run does.
#include "run/plots_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/extremes.h"
#include "present/plots/plots.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// Seven pieces of curve, the last of them partial.
constexpr std::int32_t kLong = 100000;
// The batches in which the run hands its samples over.
constexpr std::int32_t kBatch = 1024;

// The swinging trajectory with one sample of X1, X2 or X3 (0, 1, 2) changed.
TTestTrajectory SwingingWith(int variable, std::int32_t sample, double value) {
    TTestTrajectory t = MakeSwingingTrajectory(kLong, 0.007);
    std::vector<TSample>* arrays[] = {&t.X1, &t.X2, &t.X3};
    (*arrays[variable])[static_cast<std::size_t>(sample)].x = value;
    t.extremes = ExtremesOf(t);
    return t;
}

// All values -1e-300 but one of X1 at -1e300, whose row leaves the 64-bit
// range: the red curve fails there.
TTestTrajectory FailingPointAt(std::int32_t failing) {
    std::vector<double> x(static_cast<std::size_t>(kLong) + 1, -1e-300);
    const std::vector<double> rest(x.size(), -1e-300);
    x[static_cast<std::size_t>(failing)] = -1e300;
    return MakeTrajectory(x, rest, rest, 0.25);
}

// What the helper left: whether the layers were taken, and the surfaces.
struct TAheadOutcome {
    bool taken = false;
    TPlotRasters surfaces;
};

// How the samples reach the helper before the end.
enum class THanding {
    kCaughtUp,  // batch by batch, and the helper drew them all before the end
    kAsItGoes,  // batch by batch, however far the helper got
    kNone,      // not at all: everything comes with the end
};

// Curve points over every curve in the pieces handed over after samples
// 0 to made: the whole ones, but not the last piece, which waits for the end.
std::int64_t PointsHandedOver(std::int32_t made, std::int32_t lastStep) {
    std::int64_t whole = 0;
    while (made < lastStep && PieceLastSample(whole, lastStep) <= made)
        ++whole;
    return whole == 0 ? 0 : RunCurves() * PieceLastSample(whole - 1, lastStep);
}

// Hands the samples over batch by batch with the extremes found so far, as
// the run does, then finishes with the run's extremes. Caught up, the helper
// has drawn every piece handed over before the next batch comes, so that
// what it drew, and drew again with new scales, does not depend on how soon
// it ran.
void DrawAhead(const TTestTrajectory& t, const TExtremes& final, THanding handing,
               TAheadOutcome& out) {
    TPlotsAhead ahead({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h},
                      out.surfaces.All());
    TExtremes running{};
    StartExtremes(t.X1.data(), t.X2.data(), t.X3.data(), running);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (std::int32_t first = 1; handing != THanding::kNone && first <= t.LastStep();
         first += kBatch) {
        const std::int32_t end = std::min(t.LastStep(), first + kBatch - 1);
        ExtendExtremes(t.X1.data(), t.X2.data(), t.X3.data(), first, end, running);
        ahead.Reached(end, running);
        const std::int64_t handed = PointsHandedOver(end, t.LastStep());
        while (handing == THanding::kCaughtUp && ahead.PointsDrawn() < handed) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the helper never caught up";
            std::this_thread::yield();
        }
    }
    out.taken = ahead.Finish(final, [] {});
    if (out.taken)
        ahead.LayOver(out.surfaces.All());
}

struct TAheadCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    std::function<TTestTrajectory()> trajectory;
    std::function<void(TExtremes&)> adjust;  // the run's extremes, as it hands them
    THanding handing;
    bool taken;
};

const auto kAsFound = [](TExtremes&) {};

const TAheadCase kAheadCases[] = {
    {"scales_settled_early", [] { return MakeSwingingTrajectory(kLong, 0.007); }, kAsFound,
     THanding::kCaughtUp, true},
    // Plot 2's scale goes by the larger of the maximum and the minimum's size.
    {"late_minimum_smaller_than_the_maximum", [] { return SwingingWith(0, 90000, -25.0); },
     kAsFound, THanding::kCaughtUp, true},
    // Drawn over again from the start with the new scales.
    {"late_maximum_in_a_piece_handed_over", [] { return SwingingWith(2, 90000, 100.0); }, kAsFound,
     THanding::kCaughtUp, true},
    {"late_minimum_of_x2_in_a_piece_handed_over", [] { return SwingingWith(1, 70000, -80.0); },
     kAsFound, THanding::kCaughtUp, true},
    // Only the end hands the last piece over, with the run's extremes.
    {"maximum_in_the_last_piece", [] { return SwingingWith(2, 99999, 100.0); }, kAsFound,
     THanding::kCaughtUp, false},
    {"extremes_handed_at_the_end_differ", [] { return MakeSwingingTrajectory(kLong, 0.007); },
     [](TExtremes& e) { e.maxX3 *= 2; }, THanding::kCaughtUp, false},
    {"plot_2_scale_fails_at_the_end", [] { return MakeSwingingTrajectory(kLong, 0.007); },
     [](TExtremes& e) { e.maxX2 = 0.0; }, THanding::kCaughtUp, false},
    // Drawing it all after the steps, the helper alone is slower than two.
    {"nothing_handed_before_the_end", [] { return MakeSwingingTrajectory(kLong, 0.007); }, kAsFound,
     THanding::kNone, false},
    {"one_piece_only",
     [] {
         return MakeTrajectory({1, -2}, {0.5, 0.25}, {3, 4}, 0.007);
     },
     kAsFound, THanding::kAsItGoes, false},
    {"time_scale_fails", [] { return MakeSwingingTrajectory(kLong, 0.0); }, kAsFound,
     THanding::kAsItGoes, false},
    {"point_fails_early", [] { return FailingPointAt(2); }, kAsFound, THanding::kAsItGoes, false},
    {"point_fails_mid_curve", [] { return FailingPointAt(54321); }, kAsFound, THanding::kAsItGoes,
     false},
    {"point_fails_at_the_last_sample", [] { return FailingPointAt(kLong); }, kAsFound,
     THanding::kCaughtUp, false},
};

class PlotsAhead : public testing::TestWithParam<TAheadCase> {};

TEST_P(PlotsAhead, TakenOnlyAsTheOneThreadPixels) {
    const TAheadCase& row = GetParam();
    const TTestTrajectory t = row.trajectory();
    TExtremes final = t.extremes;
    row.adjust(final);
    TAheadOutcome ahead;
    DrawAhead(t, final, row.handing, ahead);
    EXPECT_EQ(ahead.taken, row.taken);
    if (!ahead.taken) {
        // Left for the run to draw: nothing of the helper's shows.
        EXPECT_TRUE(AllWhite(ahead.surfaces.time));
        EXPECT_TRUE(AllWhite(ahead.surfaces.xy));
        EXPECT_TRUE(AllWhite(ahead.surfaces.zy));
        return;
    }
    TPlotRasters one;
    DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, final,
              Surfaces(one.time, one.xy, one.zy));
    EXPECT_EQ(ahead.surfaces.time.Pixels(), one.time.Pixels());
    EXPECT_EQ(ahead.surfaces.xy.Pixels(), one.xy.Pixels());
    EXPECT_EQ(ahead.surfaces.zy.Pixels(), one.zy.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotsAhead, testing::ValuesIn(kAheadCases),
                         vitrell_test::TRowName());

// A run that fails or is cancelled in its steps never finishes: the helper
// stops when the run leaves, before the arrays go, at whatever piece it had
// reached, and nothing of its work shows.
TEST(PlotsAheadStopped, WithTheRunAtAnyPoint) {
    for (const std::int32_t made : {0, 20000, kLong - 1}) {
        // The arrays go right after the helper: a helper still drawing would
        // read freed memory, which the sanitizer build reports.
        const auto t = std::make_unique<TTestTrajectory>(MakeSwingingTrajectory(kLong, 0.007));
        TPlotRasters surfaces;
        {
            TPlotsAhead ahead({t->X1.data(), t->X2.data(), t->X3.data(), t->LastStep(), t->h},
                              surfaces.All());
            if (made > 0)
                ahead.Reached(made, t->extremes);
        }
        EXPECT_TRUE(AllWhite(surfaces.time)) << made;
        EXPECT_TRUE(AllWhite(surfaces.zy)) << made;
    }
}

// A helper whose scales fail with the extremes seen so far (h = 0 fails the
// time scale whatever they are) has nothing to draw until they change, and
// sleeps until they do or the run ends. The fault: it went back to a wait
// whose condition, a piece handed over and not drawn, was already true, and
// so woke again and again, a core busy for the whole step phase.
TEST(PlotsAheadFault, HelperSpinsWhileItsScaleFails) {
    constexpr std::int32_t kSteps = 1000000;
    const TTestTrajectory t = MakeSwingingTrajectory(kSteps, 0.0);
    TPlotRasters surfaces;
    TPlotsAhead ahead({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, surfaces.All());
    TExtremes running{};
    StartExtremes(t.X1.data(), t.X2.data(), t.X3.data(), running);
    std::int64_t handovers = 0;
    for (std::int32_t first = 1; first <= t.LastStep(); first += kBatch) {
        const std::int32_t end = std::min(t.LastStep(), first + kBatch - 1);
        ExtendExtremes(t.X1.data(), t.X2.data(), t.X3.data(), first, end, running);
        ahead.Reached(end, running);
        ++handovers;
    }
    // The rest of a long run's steps, with nothing new for the helper: a
    // helper that spins wakes hundreds of thousands of times meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ahead.Finish(t.extremes, [] {}));
    // Woken at most once by each handover and once by the end.
    EXPECT_LE(ahead.HelperRounds(), handovers + 1);
}

}  // namespace
