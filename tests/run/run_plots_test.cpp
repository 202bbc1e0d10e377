// The plots shared with a helper thread against DrawPlots in one thread:
// the same pixels and the same failure for good and failing trajectories,
// and a cancel that leaves whole plots, then at most one partial one, then
// white surfaces.
#include "run/run_plots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "present/plots/plots.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// The type of what a drawing threw, or "" when it threw nothing.
std::string FailureOf(const std::function<void()>& draw) {
    try {
        draw();
    } catch (const std::exception& e) {
        return typeid(e).name();
    }
    return {};
}

// Long enough for many batches of points on every curve.
constexpr std::int32_t kLong = 100000;

// All values -1e-300 but one of X1 at -1e300: its row leaves the 64-bit
// range, so the red curve fails at that sample after the ones before it.
TTestTrajectory FailingPointAt(std::int32_t lastStep, std::int32_t failing) {
    std::vector<double> x(static_cast<std::size_t>(lastStep) + 1, -1e-300);
    const std::vector<double> rest(x.size(), -1e-300);
    x[static_cast<std::size_t>(failing)] = -1e300;
    return MakeTrajectory(x, rest, rest, 0.25);
}

// All values 1e-300 but one of X3 at 1, and extremes that claim X3 never
// leaves 1e-300: plots 1 and 2 are whole, and plot 3 fails at that sample.
TTestTrajectory FailingInPlot3At(std::int32_t lastStep, std::int32_t failing) {
    const std::vector<double> rest(static_cast<std::size_t>(lastStep) + 1, 1e-300);
    std::vector<double> z = rest;
    z[static_cast<std::size_t>(failing)] = 1.0;
    return MakeTrajectory(rest, rest, z, 0.25);
}
const auto kX3ClaimedTiny = [](TExtremes& e) { e.maxX3 = 1e-300; };

struct TAsideCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    std::function<TTestTrajectory()> trajectory;
    std::function<void(TExtremes&)> adjust;
    bool fails;
};

const TAsideCase kAsideCases[] = {
    {"long_swinging_run", [] { return MakeSwingingTrajectory(kLong, 0.007); }, [](TExtremes&) {},
     false},
    {"one_step",
     [] {
         return MakeTrajectory({1, -2}, {0.5, 0.25}, {3, 4}, 0.007);
     },
     [](TExtremes&) {}, false},
    {"time_scale_fails", [] { return MakeSwingingTrajectory(kLong, 0.0); }, [](TExtremes&) {},
     true},
    {"plot_1_scale_fails", [] { return MakeSwingingTrajectory(kLong, 0.007); },
     [](TExtremes& e) { e.minAll = 0.0; }, true},
    {"plot_2_scale_fails", [] { return MakeSwingingTrajectory(kLong, 0.007); },
     [](TExtremes& e) { e.maxX2 = 0.0; }, true},
    {"plot_3_scale_fails", [] { return MakeSwingingTrajectory(kLong, 0.007); },
     [](TExtremes& e) { e.minX3 = 0.0; }, true},
    {"point_fails_early_in_plot_1", [] { return FailingPointAt(kLong, 2); }, [](TExtremes&) {},
     true},
    {"point_fails_mid_curve_in_plot_1", [] { return FailingPointAt(kLong, 54321); },
     [](TExtremes&) {}, true},
    {"point_fails_at_the_last_sample", [] { return FailingPointAt(kLong, kLong); },
     [](TExtremes&) {}, true},
    {"point_fails_early_in_plot_3", [] { return FailingInPlot3At(kLong, 3); }, kX3ClaimedTiny,
     true},
    {"point_fails_mid_curve_in_plot_3", [] { return FailingInPlot3At(kLong, 54321); },
     kX3ClaimedTiny, true},
    {"point_fails_at_the_last_sample_of_plot_3", [] { return FailingInPlot3At(kLong, kLong); },
     kX3ClaimedTiny, true},
};

class PlotsAside : public testing::TestWithParam<TAsideCase> {};

TEST_P(PlotsAside, GiveTheOneThreadPixelsAndFailure) {
    const TTestTrajectory t = GetParam().trajectory();
    TExtremes e = t.extremes;
    GetParam().adjust(e);
    TPlotRasters one;
    const std::string oneFailure = FailureOf([&] {
        DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, e,
                  Surfaces(one.time, one.xy, one.zy));
    });
    EXPECT_EQ(oneFailure.empty(), !GetParam().fails);
    // With and without someone watching (the watched batches take another
    // way), with and without a helper taking plots.
    for (const auto& mode :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        // Named, not bound: Clang 14's lambdas cannot capture a binding.
        const bool watched = mode.first;
        const bool sharing = mode.second;
        struct TQuiet : TRunProgress {
            void Reached(const TRunReach&) override { ++calls; }
            int calls = 0;
        } quiet;
        TPlotRasters two;
        const std::string twoFailure = FailureOf([&] {
            DrawRunPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, e, two.All(),
                         watched ? &quiet : nullptr, sharing,
                         TRunReach{t.LastStep(), t.LastStep(), 0, 0});
        });
        EXPECT_EQ(twoFailure, oneFailure) << "watched " << watched << ", sharing " << sharing;
        EXPECT_EQ(two.time.Pixels(), one.time.Pixels())
            << "watched " << watched << ", sharing " << sharing;
        EXPECT_EQ(two.xy.Pixels(), one.xy.Pixels())
            << "watched " << watched << ", sharing " << sharing;
        EXPECT_EQ(two.zy.Pixels(), one.zy.Pixels())
            << "watched " << watched << ", sharing " << sharing;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotsAside, testing::ValuesIn(kAsideCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Cancels at its n-th call.
class TCancelAt : public TRunProgress {
public:
    explicit TCancelAt(int n) : n_(n) {}
    void Reached(const TRunReach& reach) override {
        EXPECT_GT(reach.pointsTotal, 0);
        EXPECT_LE(reach.points, reach.pointsTotal);
        if (++calls == n_)
            throw ERunCancelled();
    }
    int calls = 0;

private:
    int n_;
};

// In plot order: plots drawn whole, then at most one cut short, then white.
void ExpectCutInOrder(const TPlotRasters& cut, const TPlotRasters& whole) {
    const TRasterSurface* cutSurfaces[] = {&cut.time, &cut.xy, &cut.zy};
    const TRasterSurface* wholeSurfaces[] = {&whole.time, &whole.xy, &whole.zy};
    int i = 0;
    while (i < 3 && cutSurfaces[i]->Pixels() == wholeSurfaces[i]->Pixels())
        ++i;
    ASSERT_LT(i, 3) << "a cancelled run drew every plot";
    for (++i; i < 3; ++i)
        EXPECT_TRUE(AllWhite(*cutSurfaces[i])) << "plot " << i + 1;
}

TEST(PlotsCancelled, StopAtTheBatchReachedInOneThreadAndInTwo) {
    const TTestTrajectory t = MakeSwingingTrajectory(kLong, 0.007);
    TPlotRasters whole;
    DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h}, t.extremes,
              Surfaces(whole.time, whole.xy, whole.zy));
    // In one thread 21 batches of the time plot come before 14 of the phase
    // plots. With the helper, this thread takes plot 1 or plot 2 first, and
    // sees 7 batches at least: the first call, one inside, the last of plot 2.
    for (const bool helper : {false, true}) {
        for (const int n : helper ? std::vector<int>{1, 4, 7} : std::vector<int>{1, 9, 25}) {
            TCancelAt cancel(n);
            TPlotRasters cut;
            EXPECT_THROW(DrawRunPlots({t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h},
                                      t.extremes, cut.All(), &cancel, helper,
                                      TRunReach{t.LastStep(), t.LastStep(), 0, 0}),
                         ERunCancelled)
                << "call " << n << ", helper " << helper;
            ExpectCutInOrder(cut, whole);
        }
    }
}

}  // namespace
