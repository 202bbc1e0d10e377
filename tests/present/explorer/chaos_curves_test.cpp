// The views of chaos on a run made by the scheme: the section's dots lie on
// the plane between the samples that cross it, the Lorenz map pairs each
// maximum with the next, the Lyapunov curves end at the spectrum the command
// line prints, and every measure skips the command line's transient.
#include "present/explorer/chaos_curves.h"
#include "present/explorer/chaos_sources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/lyapunov.h"
#include "core/lyapunov_band.h"
#include "core/measure_span.h"
#include "core/poincare_section.h"
#include "core/step_scheme.h"
#include "core/z_maxima.h"
#include "present/explorer/nearest_sample.h"
#include "present/explorer/plot_row_source.h"
#include "present/explorer/view_drawing.h"
#include "present/listing/format_real.h"

namespace {

// The run at q = 10, r = 28, b = 8/3 from (1, 1, 1), made straight by the scheme.
TViewRun SchemeRun(std::int32_t steps, double h) {
    TViewRun run;
    run.q = 10;
    run.r = 28;
    run.b = 8.0 / 3.0;
    run.h = h;
    run.x0 = run.y0 = run.z0 = 1;
    run.lastStep = steps;
    run.X1.resize(static_cast<std::size_t>(steps) + 2);
    run.X2.resize(run.X1.size());
    run.X3.resize(run.X1.size());
    const TRunParams params = run.Params();
    TSchemeState state{};
    StartScheme(params, run.X1.data(), run.X2.data(), run.X3.data(), state);
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    AdvanceSteps(1, params.steps, MakeStepFactors(params, state.det), state, run.X1.data(),
                 run.X2.data(), run.X3.data());
    return run;
}

class ChaosCurves : public testing::Test {
protected:
    static void SetUpTestSuite() { run_ = new TViewRun(SchemeRun(20000, 0.005)); }
    static void TearDownTestSuite() { delete run_; }
    static const TViewRun& Run() { return *run_; }
    static std::int32_t Transient() { return DefaultTransient(Run().lastStep); }

private:
    static TViewRun* run_;
};
TViewRun* ChaosCurves::run_ = nullptr;

TEST_F(ChaosCurves, SectionDotsLieOnThePlaneBetweenTheCrossingSamples) {
    const auto set = SectionCurves(Run());
    ASSERT_EQ(set->curves.size(), 1U);
    const TViewCurve& dots = set->curves[0];
    EXPECT_TRUE(dots.dots);
    ASSERT_GT(dots.n, 20);
    const double level = Run().r - 1;
    for (std::int64_t i = 0; i < dots.n; ++i) {
        const auto k = static_cast<std::size_t>(dots.Step(i));
        ASSERT_GT(dots.Step(i), Transient()) << i;
        ASSERT_LT(Run().X3[k - 1].x, level) << i;
        ASSERT_GE(Run().X3[k].x, level) << i;
        EXPECT_GE(dots.U(i), std::min(Run().X1[k - 1].x, Run().X1[k].x)) << i;
        EXPECT_LE(dots.U(i), std::max(Run().X1[k - 1].x, Run().X1[k].x)) << i;
        EXPECT_GE(dots.V(i), std::min(Run().X2[k - 1].x, Run().X2[k].x)) << i;
        EXPECT_LE(dots.V(i), std::max(Run().X2[k - 1].x, Run().X2[k].x)) << i;
    }
    // Only C+ and C- lie in the plane.
    const double c = std::sqrt(Run().b * (Run().r - 1));
    ASSERT_EQ(set->marks.size(), 2U);
    EXPECT_EQ(set->marks[0].name, "C+");
    EXPECT_DOUBLE_EQ(set->marks[0].u, c);
    EXPECT_DOUBLE_EQ(set->marks[1].v, -c);
}

TEST_F(ChaosCurves, LorenzMapPairsEachMaximumWithTheNext) {
    const auto set = LorenzMapCurves(Run());
    ASSERT_EQ(set->curves.size(), 2U);  // the diagonal under the map
    const TViewCurve& diagonal = set->curves[0];
    const TViewCurve& map = set->curves[1];
    EXPECT_TRUE(map.dots);
    EXPECT_FALSE(diagonal.dots);
    ASSERT_GT(map.n, 20);
    double low = map.U(0), high = map.U(0);
    for (std::int64_t i = 0; i < map.n; ++i) {
        const auto k = static_cast<std::size_t>(map.Step(i));
        ASSERT_GT(map.Step(i), Transient()) << i;
        EXPECT_EQ(map.U(i), Run().X3[k].x) << i;
        EXPECT_GT(Run().X3[k].x, Run().X3[k - 1].x) << i;
        EXPECT_GE(Run().X3[k].x, Run().X3[k + 1].x) << i;
        if (i + 1 < map.n) {
            EXPECT_EQ(map.V(i), map.U(i + 1)) << i;
        }
        low = std::min({low, map.U(i), map.V(i)});
        high = std::max({high, map.U(i), map.V(i)});
    }
    ASSERT_EQ(diagonal.n, 2);
    EXPECT_EQ(diagonal.U(0), low);
    EXPECT_EQ(diagonal.V(1), high);
}

TEST_F(ChaosCurves, LyapunovCurvesEndAtTheSpectrumOfTheCommandLine) {
    // As many estimates as `--lyapunov-trace` writes: where the estimates
    // fall changes the last digits of the spectrum.
    const auto set = LyapunovCurves(Run());
    // The zero line, the bands, then lambda1 to lambda3.
    ASSERT_EQ(set->curves.size(), 10U);
    const TLyapunovSpectrum spectrum =
        MeasureLyapunov(Run().Params(), Run().X1.data(), Run().X2.data(), Run().X3.data(),
                        Run().lastStep, Transient(), 1000);
    const TColor colors[] = {clRed, clBlue, clGreen};
    for (std::size_t i = 0; i < 3; ++i) {
        const TViewCurve& lambda = set->curves[7 + i];
        EXPECT_EQ(lambda.color, colors[i]);
        ASSERT_LE(lambda.n, 1000);
        ASSERT_EQ(lambda.Step(lambda.n - 1), Run().lastStep);
        EXPECT_EQ(lambda.U(lambda.n - 1), Run().X1[static_cast<std::size_t>(Run().lastStep)].t);
        EXPECT_EQ(lambda.V(lambda.n - 1), spectrum.lambda[i]) << i;
    }
    EXPECT_GT(set->curves[7].V(set->curves[7].n - 1), 0);
    EXPECT_LT(set->curves[9].V(set->curves[9].n - 1), 0);
    EXPECT_EQ(set->curves[0].V(0), 0);
}

// Each exponent's band is its estimate less and plus the standard error core
// gives from batch means, at the same estimates as `--lyapunov-trace`, from
// the first estimate that has one; paler than its curve, and a guide.
TEST_F(ChaosCurves, LyapunovBandsAreCoresStandardErrorAboutEachEstimate) {
    const auto set = LyapunovCurves(Run());
    ASSERT_EQ(set->curves.size(), 10U);
    const TLyapunovSpectrum spectrum =
        MeasureLyapunov(Run().Params(), Run().X1.data(), Run().X2.data(), Run().X3.data(),
                        Run().lastStep, Transient(), 1000);
    const auto band = LyapunovBand(spectrum.estimates, Transient());
    std::size_t first = 0;
    while (first < band.size() && !band[first])
        ++first;
    ASSERT_GT(first, 0U);
    ASSERT_LT(first + 10, band.size());
    const TColor pale[] = {0x9999FF, 0xFF9999, 0x99CC99};
    for (std::size_t b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        const std::size_t e = b / 2;
        const double side = b % 2 == 0 ? -1.0 : 1.0;
        const TViewCurve& curve = set->curves[1 + b];
        EXPECT_EQ(curve.color, pale[e]);
        EXPECT_TRUE(curve.guide);
        ASSERT_EQ(curve.n, static_cast<std::int64_t>(band.size() - first));
        for (std::int64_t j = 0; j < curve.n; ++j) {
            const std::size_t k = first + static_cast<std::size_t>(j);
            ASSERT_TRUE(band[k]) << k;
            const TLyapunovEstimate& estimate = spectrum.estimates[k];
            ASSERT_EQ(curve.U(j), Run().X1[static_cast<std::size_t>(estimate.step)].t) << k;
            ASSERT_EQ(curve.V(j), estimate.lambda[e] + side * (*band[k])[e]) << k;
        }
        // The band narrows as the estimate settles.
        EXPECT_LT(std::fabs(curve.V(curve.n - 1) - set->curves[7 + e].V(set->curves[7 + e].n - 1)),
                  std::fabs(curve.V(0) - set->curves[7 + e].V(static_cast<std::int64_t>(first))));
    }
}

// The status line gave the trajectory's x, y and z on every view; each view
// of chaos speaks its point's own coordinates, from the measure itself,
// with the separator asked for.
TEST_F(ChaosCurves, ReadoutsSpokeTheTrajectorysCoordinates) {
    const TViewRun& run = Run();
    const std::int32_t first = FirstMeasuredSample(Transient());
    const std::vector<TSectionPoint> section = PoincareSection(
        run.X1.data(), run.X2.data(), run.X3.data(), first, run.lastStep, SectionLevel(run.r));
    const std::vector<TZMaximum> maxima = ZMaxima(run.X3.data(), first, run.lastStep);
    const TLyapunovSpectrum spectrum = MeasureLyapunov(
        run.Params(), run.X1.data(), run.X2.data(), run.X3.data(), run.lastStep, Transient(), 1000);
    ASSERT_GT(section.size(), 10U);
    ASSERT_GT(maxima.size(), 10U);
    ASSERT_GT(spectrum.estimates.size(), 10U);
    const TSectionPoint& crossing = section[section.size() / 2];
    const TZMaximum& maximum = maxima[maxima.size() / 2];
    const TZMaximum& next = maxima[maxima.size() / 2 + 1];
    const std::size_t middle = spectrum.estimates.size() / 2;
    const TLyapunovEstimate& estimate = spectrum.estimates[middle];
    const auto band = LyapunovBand(spectrum.estimates, Transient());
    ASSERT_TRUE(band[middle]);
    const TLyapunovExponents& error = *band[middle];
    ASSERT_FALSE(band[0]);
    const TLyapunovEstimate& unbanded = spectrum.estimates[0];
    const auto f = [](double v, const char* sep) { return FormatReal(v, sep); };

    const TSectionSource sectionView;
    const TLorenzMapSource mapView;
    const TLyapunovSource lyapunovView;
    const TPlotRowSource timeView(kPlotRows[0]);
    struct TReadoutCase {
        const char* name;
        const TViewSource& source;
        std::int64_t step;
        const char* separator;
        std::string want;
    };
    const TReadoutCase cases[] = {
        {"section_at_a_crossing", sectionView, crossing.step, ",",
         "k = " + std::to_string(crossing.step) + "; x = " + f(crossing.x, ",") +
             "; y = " + f(crossing.y, ",")},
        {"lorenz_map_at_a_maximum", mapView, maximum.step, ",",
         "k = " + std::to_string(maximum.step) + "; zₙ = " + f(maximum.z, ",") +
             "; zₙ₊₁ = " + f(next.z, ",")},
        {"lyapunov_at_an_estimate", lyapunovView, estimate.step, ",",
         "k = " + std::to_string(estimate.step) +
             "; t = " + f(run.X1[static_cast<std::size_t>(estimate.step)].t, ",") +
             "; λ1 = " + f(estimate.lambda[0], ",") + " ± " + f(error[0], ",") +
             "; λ2 = " + f(estimate.lambda[1], ",") + " ± " + f(error[1], ",") +
             "; λ3 = " + f(estimate.lambda[2], ",") + " ± " + f(error[2], ",")},
        // Too few estimates yet for a band: the exponents alone.
        {"lyapunov_before_its_band", lyapunovView, unbanded.step, ",",
         "k = " + std::to_string(unbanded.step) +
             "; t = " + f(run.X1[static_cast<std::size_t>(unbanded.step)].t, ",") +
             "; λ1 = " + f(unbanded.lambda[0], ",") + "; λ2 = " + f(unbanded.lambda[1], ",") +
             "; λ3 = " + f(unbanded.lambda[2], ",")},
        {"lyapunov_with_a_point", lyapunovView, estimate.step, ".",
         "k = " + std::to_string(estimate.step) +
             "; t = " + f(run.X1[static_cast<std::size_t>(estimate.step)].t, ".") +
             "; λ1 = " + f(estimate.lambda[0], ".") + " ± " + f(error[0], ".") +
             "; λ2 = " + f(estimate.lambda[1], ".") + " ± " + f(error[1], ".") +
             "; λ3 = " + f(estimate.lambda[2], ".") + " ± " + f(error[2], ".")},
        // A step the view has no point at: a sample of the transient, the
        // step after a crossing.
        {"section_off_its_points", sectionView, crossing.step + 1, ",", ""},
        {"lorenz_map_in_the_transient", mapView, first - 1, ",", ""},
        {"lyapunov_before_its_first_estimate", lyapunovView, 0, ",", ""},
        // The plots read the trajectory's sample.
        {"time_plot_reads_the_sample", timeView, 7, ",",
         "k = 7; t = " + f(run.X1[7].t, ",") + "; x = " + f(run.X1[7].x, ",") +
             "; y = " + f(run.X2[7].x, ",") + "; z = " + f(run.X3[7].x, ",")},
    };
    for (const TReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.source.Readout(run, c.step, c.separator), c.want);
    }
}

// The zero line and the diagonal are lines to read the views by, not
// samples: zoomed out under the pointer, the zero line's end was the nearest
// point, ringed with no readout, and the replay drew its point on them at
// steps 0 and 1.
TEST_F(ChaosCurves, GuideLinesWereTakenForSamples) {
    struct TGuideCase {
        const char* name;
        std::unique_ptr<const TCurveSet> set;
    };
    TGuideCase cases[] = {{"lorenz_map_diagonal", LorenzMapCurves(Run())},
                          {"lyapunov_zero_line", LyapunovCurves(Run())}};
    for (const TGuideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCurveSet& set = *c.set;
        const TViewCurve& guide = set.curves.front();
        // Zoomed out till every point lies within the pixel under the
        // pointer, which is on the guide's end.
        const TViewFrame frame =
            FitFrame(CurveBounds(set.curves), 600, 400, kFitMargin).Zoomed(1e-9, 300, 200);
        const auto nearest =
            NearestSample(set.curves, frame, frame.Column(guide.U(0)), frame.Row(guide.V(0)), 12);
        ASSERT_TRUE(nearest.has_value());
        EXPECT_NE(nearest->curve, 0);
        EXPECT_NE(ReadoutOf(set, nearest->step, ","), "");
        EXPECT_EQ(PointAtStep(guide, 0), -1);
        EXPECT_EQ(PointAtStep(guide, 1), -1);
    }
}

TEST(ChaosCurvesOfATooShortRun, DrawAndReadNothing) {
    TViewRun run = SchemeRun(1, 0.01);
    run.lastStep = 0;
    for (const auto& set : {SectionCurves(run), LorenzMapCurves(run), LyapunovCurves(run)}) {
        EXPECT_TRUE(set->curves.empty());
        EXPECT_EQ(ReadoutOf(*set, 0, ","), "");
    }
}

// A source measures a run once, however often it is drawn, and measures
// again for another run, also one that took the first one's place.
TEST(ChaosSource, MeasuresEachRunOnce) {
    TViewRun first = SchemeRun(4000, 0.01);
    TViewRun second = first;
    second.serial = NextViewRunSerial();
    second.r = 24;  // another plane: other crossings of the same samples
    const TSectionSource source;
    const std::vector<TViewCurve> once = source.Curves(first);
    EXPECT_EQ(source.Curves(first)[0].u, once[0].u) << "measured again";
    const std::vector<TViewCurve> other = source.Curves(second);
    EXPECT_EQ(other[0].n, SectionCurves(second)->curves[0].n);
    EXPECT_NE(other[0].n, once[0].n);
    EXPECT_EQ(source.Marks(second)[0].v, std::sqrt(second.b * 23));
}

}  // namespace
