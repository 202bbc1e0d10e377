// A run the command line makes without pictures gets no surfaces: its plots'
// failures are found from the extremes instead of drawing them blind. It must
// fail exactly where and how the run drawn on the window's sizes fails, with
// the same listing, plain and detailed, and hand on the same result when it
// ends well: over failures in each plot's scale and on each plot's points,
// in the time scale, in a step, and over runs that end well.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "present/listing/failure_text.h"
#include "present/plots/row_rasters.h"
#include "present/raster/blind_surface.h"
#include "run/run_calculation.h"
#include "tests/support/recording_listing.h"
#include "tests/support/rows.h"

namespace {

struct TCheckCase {
    const char* name;
    TRunTexts texts;
    const char* failure;  // "" for a run that ends well
};

TRunTexts Texts(const char* steps, const char* q, const char* r, const char* b, const char* h,
                const char* x0, const char* y0, const char* z0) {
    return TRunTexts{steps, q, r, b, h, x0, y0, z0};
}

const TCheckCase kCheckCases[] = {
    {"lorenz", Texts("3000", "10", "28", "2.6666666666666665", "0.007", "0.1", "0.1", "0.1"), ""},
    {"one_step", Texts("0", "10", "28", "3", "0.007", "0.1", "0.1", "0.1"), ""},
    {"negative_step", Texts("50", "10", "28", "3", "-0.0001", "0.1", "0.1", "0.1"), ""},
    {"step_overflows", Texts("3000", "10", "28", "3", "0.3", "0.1", "0.1", "0.1"),
     "Floating point overflow."},
    {"zero_step_fails_the_time_scale", Texts("30", "10", "28", "3", "0", "0.1", "0.1", "0.1"),
     "Floating point division by zero."},
    {"x_zero_throughout_fails_plot_2_scale", Texts("3", "0", "0", "2.6", "0.007", "0", "1", "1"),
     "Floating point division by zero."},
    {"plot_1_point_beyond_64_bits", Texts("10", "0", "-5", "1e5", "0.007", "-1e-20", "-1", "-2e20"),
     "Invalid floating point operation."},
    {"plot_2_point_beyond_64_bits", Texts("1", "10", "0", "-1", "1e10", "-1e-20", "-1e20", "-2e20"),
     "Invalid floating point operation."},
    {"plot_3_point_beyond_64_bits", Texts("1", "0", "28", "1e5", "1e20", "1e20", "-1", "-1e-20"),
     "Invalid floating point operation."},
};

// What a run left: its listing, its failure's text (none when it ended
// well), and the last sample and extremes it handed on.
struct TOutcome {
    std::vector<std::string> lines;
    std::optional<std::string> failure;
    std::vector<double> handed;
};

TOutcome RunWith(const TRunTexts& texts, bool detailed, TPlotSurfaces plots) {
    TOutcome outcome;
    vitrell_test::TRecordingListing listing;
    const TFixedSeparator separator(".");
    TRunSupport support = HandingSamplesTo([&](const TRunResult& run) {
        const std::int32_t last = run.lastStep;
        const TExtremes& e = run.extremes;
        outcome.handed = {run.X1[last].t, run.X1[last].x, run.X2[last].x, run.X3[last].x,
                          e.minX1,        e.maxX1,        e.minX2,        e.maxX2,
                          e.minX3,        e.maxX3,        e.minAll,       e.maxAll};
    });
    support.detailedSettled = true;
    try {
        RunCalculation(
            texts, [detailed] { return detailed; }, separator, listing, plots, support);
    } catch (...) {
        outcome.failure = FailureText(CurrentFailureMessage());
    }
    outcome.lines = listing.lines;
    return outcome;
}

class PlotCheck : public testing::TestWithParam<TCheckCase> {};

TEST_P(PlotCheck, WithoutSurfacesFailsAsTheBlindPlotsDo) {
    const TCheckCase& row = GetParam();
    for (const bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "plain");
        const TRowSurfaces<TBlindSurface> blind;
        const TOutcome drawn = RunWith(row.texts, detailed, blind.Surfaces());
        const TOutcome checked = RunWith(row.texts, detailed, {});
        EXPECT_EQ(checked.failure, drawn.failure);
        EXPECT_EQ(checked.failure.value_or(""), row.failure);
        EXPECT_EQ(checked.lines, drawn.lines);
        EXPECT_EQ(checked.handed, drawn.handed);
        EXPECT_EQ(checked.handed.empty(), *row.failure != '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotCheck, testing::ValuesIn(kCheckCases), vitrell_test::TRowName{});

// One surface short is no run without pictures: refused before anything.
TEST(PlotCheck, TwoSurfacesAreRefused) {
    const TRowSurfaces<TBlindSurface> blind;
    vitrell_test::TRecordingListing listing;
    const TFixedSeparator separator(".");
    EXPECT_THROW(RunCalculation(
                     Texts("10", "10", "28", "3", "0.007", "0.1", "0.1", "0.1"),
                     [] { return false; }, separator, listing, blind.Surfaces().first(2)),
                 std::invalid_argument);
    EXPECT_EQ(listing.clears, 0);
}

}  // namespace
