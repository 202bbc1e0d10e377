// The explorer's frame, ticks, nearest sample and texts: zoom keeps the value
// under the pointer, a pan moves by whole pixels, a box fills the surface,
// ticks are round and follow the zoom, the status texts read as the listing.
#include "present/explorer/view_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "core/decimal_separator.h"
#include "present/explorer/nearest_sample.h"
#include "present/explorer/view_texts.h"
#include "present/explorer/view_ticks.h"
#include "present/listing/listing_blocks.h"
#include "tests/present/explorer/view_fixtures.h"
#include "tests/support/recording_listing.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// u from -10 to 30 over 400 columns, v from -5 (bottom) to 15 (top) over 200 rows.
TViewFrame SampleFrame() {
    // Ten pixels a unit on both axes: 400 columns over 40 units, 200 rows over 20. So u = 0 lies
    // at column 100 and v = 0 at row 150, which gives the tests below easy numbers.
    return FitFrame({-10.0, 30.0, -5.0, 15.0}, 400, 200, 0);
}

TEST(ViewFrame, FitSpansTheBoundsWithItsMargin) {
    // The margin comes off both sides: 380 columns are left for 40 units, 9.5 a unit, and 180 rows
    // for 20 units, 9 a unit.
    const TViewFrame f = FitFrame({-10.0, 30.0, -5.0, 15.0}, 400, 200, 10);
    EXPECT_DOUBLE_EQ(f.Column(-10.0), 10.0);
    EXPECT_DOUBLE_EQ(f.Column(30.0), 390.0);
    EXPECT_DOUBLE_EQ(f.Row(15.0), 10.0);  // up is up
    EXPECT_DOUBLE_EQ(f.Row(-5.0), 190.0);
}

TEST(ViewFrame, FitOfOnePointGetsAUnitAroundIt) {
    // Both extents are zero here, and a scale computed from them would divide by zero. The fit
    // opens one unit to each side instead, so u runs from 1 to 3 and v from 2 to 4.
    const TViewFrame f = FitFrame({2.0, 2.0, 3.0, 3.0}, 100, 100, 0);
    EXPECT_DOUBLE_EQ(f.Left(), 1.0);
    EXPECT_DOUBLE_EQ(f.Right(), 3.0);
    EXPECT_DOUBLE_EQ(f.Top(), 4.0);
    EXPECT_DOUBLE_EQ(f.Bottom(), 2.0);
}

TEST(ViewFrame, ZoomKeepsTheValueUnderThePointer) {
    const TViewFrame f = SampleFrame();
    // The pointer stands at u = -10 + 12.3 = 2.3 and v = 15 - 4.5 = 10.5, off the centre, so a
    // zoom about the middle of the surface would fail here.
    const double u = f.U(123.0), v = f.V(45.0);
    for (const double factor : {1.25, 0.8, 8.0}) {
        const TViewFrame z = f.Zoomed(factor, 123.0, 45.0);
        EXPECT_DOUBLE_EQ(z.U(123.0), u);
        EXPECT_DOUBLE_EQ(z.V(45.0), v);
        // A factor above 1 zooms in: 1.25 shrinks the 40 units across to 32, 8 shrinks them to 5,
        // and 0.8 widens them to 50.
        EXPECT_DOUBLE_EQ(z.Right() - z.Left(), (f.Right() - f.Left()) / factor);
    }
}

TEST(ViewFrame, PanMovesTheDataWithThePointer) {
    const TViewFrame f = SampleFrame();
    // Offsets are in pixels with rows growing downwards: u = 7 goes from column 170 to 200, and v
    // = 7 from row 80 up to row 60.
    const TViewFrame p = f.Panned(30.0, -20.0);
    EXPECT_DOUBLE_EQ(p.Column(7.0), f.Column(7.0) + 30.0);
    EXPECT_DOUBLE_EQ(p.Row(7.0), f.Row(7.0) - 20.0);
}

TEST(ViewFrame, BoxFillsTheSurface) {
    const TViewFrame f = SampleFrame();
    // Corners given either way round give the same frame.
    for (const auto& [x0, y0, x1, y1] :
         {std::array{100.0, 50.0, 200.0, 150.0}, std::array{200.0, 150.0, 100.0, 50.0}}) {
        // The box covers u from 0 to 10 and v from 0 to 10. Stretched over 400 by 200 pixels it
        // gets 40 columns but only 20 rows a unit, so the two axes need not keep a common scale.
        const TViewFrame b = f.Boxed(x0, y0, x1, y1);
        EXPECT_DOUBLE_EQ(b.Left(), f.U(100.0));
        EXPECT_DOUBLE_EQ(b.Right(), f.U(200.0));
        EXPECT_DOUBLE_EQ(b.Top(), f.V(50.0));
        EXPECT_DOUBLE_EQ(b.Bottom(), f.V(150.0));
    }
}

TEST(ViewFrame, ResizeKeepsTheDataRectangle) {
    const TViewFrame f = SampleFrame();
    // The scales change so that the edges can stay: 40 units over 1000 columns make 25 a unit, and
    // 20 units over 300 rows make 15.
    const TViewFrame g = f.At(1000, 300);
    EXPECT_DOUBLE_EQ(g.Left(), f.Left());
    EXPECT_DOUBLE_EQ(g.Right(), f.Right());
    EXPECT_DOUBLE_EQ(g.Top(), f.Top());
    EXPECT_DOUBLE_EQ(g.Bottom(), f.Bottom());
    // The same size is the same frame, bit for bit.
    const TViewFrame same = f.At(400, 200);
    // EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ would let a difference of up to four units in the
    // last place pass.
    EXPECT_EQ(same.columns.scale, f.columns.scale);
    EXPECT_EQ(same.columns.centre, f.columns.centre);
}

TEST(ViewFrame, UsableOnlyWhileTheDataStaysNearAndPixelsStayDistinct) {
    const TDataBounds bounds{-10.0, 30.0, -5.0, 15.0};
    const TViewFrame f = SampleFrame();
    EXPECT_TRUE(FrameIsUsable(f, bounds));
    // At 1e5 pixels a unit the data's edges lie 2e6 columns from the middle, well inside 2^29
    // (about 5.4e8). The factor 1e8 below puts them 2e10 columns away.
    EXPECT_TRUE(FrameIsUsable(f.Zoomed(1e4, 200, 100), bounds));
    // Data pushed beyond 2^29 pixels, a pixel finer than the doubles, a
    // scale of 0 or NaN.
    EXPECT_FALSE(FrameIsUsable(f.Zoomed(1e8, 200, 100), bounds));
    EXPECT_FALSE(FrameIsUsable(f.Panned(0x1p30, 0), bounds));
    // Doubles near 1e15 are 0.125 apart, so 1e15 + 1e-3 is 1e15 itself and the fit opens one unit
    // to each side. A column is then 2 / 400 = 0.005 wide, and many neighbouring columns would
    // share one u.
    EXPECT_FALSE(FrameIsUsable(FitFrame({1e15, 1e15 + 1e-3, 0, 1}, 400, 200, 0), bounds));
    EXPECT_FALSE(FrameIsUsable(f.Zoomed(0.0, 0, 0), bounds));
    // Ordered comparisons with NaN are false, so a check that merely rejected scales out of range
    // would let this one through.
    EXPECT_FALSE(FrameIsUsable(f.Zoomed(std::nan(""), 0, 0), bounds));
}

// One range and the labels expected for it, in ascending order; an empty list means that no tick
// may be given. The name becomes part of the test's name.
struct TTickCase {
    const char* name;
    double lo, hi;
    // An upper limit, not a target: 0 to 10 with at most 6 takes steps of 2, since steps of 1
    // would need 11 ticks.
    int maxTicks;
    std::vector<std::string> want;
};
// Labels in a row share their step's precision: at a step of 5e307, values of 1e308 and up need
// one decimal (1,0e+308) and 5e+307 needs none. From 1e308 to DBL_MAX a step of 1e307 would give
// eight ticks where five are allowed, so 2e307 is taken and gives four.
const TTickCase kTickCases[] = {
    {"units_with_zero_exact", -2.5, 3.2, 7, {"-2", "-1", "0", "1", "2", "3"}},
    {"twos", 0.0, 10.0, 6, {"0", "2", "4", "6", "8", "10"}},
    {"fives_follow_a_zoom_out", -20.0, 20.0, 5, {"-20", "-10", "0", "10", "20"}},
    {"decimals_follow_a_zoom_in", 8.51, 8.56, 6, {"8,51", "8,52", "8,53", "8,54", "8,55", "8,56"}},
    {"exponent_for_tiny_steps", 1e-5, 3e-5, 3, {"1e-05", "2e-05", "3e-05"}},
    {"exponent_for_large_values", 1e6, 3e6, 3, {"1e+06", "2e+06", "3e+06"}},
    {"empty_range", 1.0, 1.0, 5, {}},
    {"not_finite", 0.0, INFINITY, 5, {}},
    // At the zoom-out limit the edges' distance is beyond the doubles.
    {"tick_labels_vanish_at_the_zoom_out_limit",
     -1.5e308,
     1.5e308,
     8,
     {"-1,5e+308", "-1,0e+308", "-5e+307", "0e+00", "5e+307", "1,0e+308", "1,5e+308"}},
    // The step two ticks need is no double: 0 is the one multiple in reach.
    {"tick_step_beyond_the_doubles_leaves_zero", -DBL_MAX, DBL_MAX, 2, {"0e+00"}},
    {"edges_at_the_largest_doubles",
     1e308,
     DBL_MAX,
     5,
     {"1,0e+308", "1,2e+308", "1,4e+308", "1,6e+308"}},
};

class NiceTicksTable : public testing::TestWithParam<TTickCase> {};

TEST_P(NiceTicksTable, GivesRoundValuesAndTexts) {
    const TTickCase& row = GetParam();
    std::vector<std::string> got;
    for (const TTick& t : NiceTicks(row.lo, row.hi, row.maxTicks, ","))
        got.push_back(t.text);
    // Comparing whole lists checks the count and the order along with the texts.
    EXPECT_EQ(got, row.want);
}
// GoogleTest accepts only letters, digits and underscores in these names, and no name twice, so a
// new row needs a fresh one in that style.
INSTANTIATE_TEST_SUITE_P(ViewTicks, NiceTicksTable, testing::ValuesIn(kTickCases),
                         vitrell_test::TRowName{});

TEST(ViewTicks, NeverMoreThanAsked) {
    // The factor 1.37 puts about seven ranges in each decade, so the limit is tried against many
    // leading digits and not just round ones.
    for (double hi = 0.001; hi < 1e4; hi *= 1.37) {
        for (int most = 2; most < 12; ++most)
            EXPECT_LE(NiceTicks(-hi / 3, hi, most, ".").size(), static_cast<std::size_t>(most));
    }
}

// Every zoom out the view allows, up to edges at the largest doubles: ticks
// in the range, finite, labelled, no more than asked.
TEST(ViewTicks, TickLabelsStayAtEveryZoomOut) {
    // Stopping at DBL_MAX / 1.37 keeps the last multiplication from overflowing to infinity. The
    // last hi is still above 9e307, so the distance from -hi to hi exceeds the largest double and
    // has to be handled without being formed as one.
    for (double hi = 1.0; hi <= DBL_MAX / 1.37; hi *= 1.37) {
        // All three ranges hold 0, a multiple of whatever step is chosen, so at least one tick is
        // possible every time.
        for (const double lo : {-hi, -hi / 3, 0.0}) {
            for (int most = 2; most < 12; ++most) {
                SCOPED_TRACE(testing::Message() << lo << " to " << hi << ", " << most << " ticks");
                const std::vector<TTick> ticks = NiceTicks(lo, hi, most, ".");
                // Without this check an empty list would pass everything below, as the loop over
                // the ticks would not run.
                ASSERT_FALSE(ticks.empty());
                EXPECT_LE(ticks.size(), static_cast<std::size_t>(most));
                for (const TTick& t : ticks) {
                    // Both edges are finite, so this also rules out infinite and NaN values.
                    EXPECT_TRUE(t.value >= lo && t.value <= hi) << t.value;
                    EXPECT_FALSE(t.text.empty());
                    // Searches for any one of these letters, which finds "nan" and "inf" alike;
                    // the "e" of an exponent is not among them.
                    EXPECT_EQ(t.text.find_first_of("naif"), std::string::npos) << t.text;
                }
            }
        }
    }
}

TEST(NearestSample, FindsTheClosestPointWithItsStep) {
    const double u[] = {0.0, 10.0, 20.0, 30.0};
    const double v[] = {0.0, 5.0, 0.0, 5.0};
    const std::int32_t steps[] = {4, 8, 12, 16};
    TViewCurve curve{u, 1, v, 1, 4};
    const TViewFrame f = FitFrame({0.0, 30.0, 0.0, 5.0}, 31, 6, 0);  // one unit a pixel
    // Sample 2, at u = 20 and v = 0, is less than two pixels from the pointer and so within the
    // radius of 3.
    const auto at = NearestSample({&curve, 1}, f, 19.0, 5.5, 3.0);
    // ASSERT, since reading an empty optional in the next lines would be undefined.
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->index, 2);
    // With no step numbers attached the index itself serves as the step; once they are attached,
    // index 2 reads as steps[2] = 12.
    EXPECT_EQ(at->step, 2);
    curve.steps = steps;
    EXPECT_EQ(NearestSample({&curve, 1}, f, 19.0, 5.5, 3.0)->step, 12);
    // Beyond the radius: none.
    EXPECT_FALSE(NearestSample({&curve, 1}, f, 15.0, 3.0, 2.0).has_value());
}

TEST(NearestSample, PicksAcrossCurvesAndSkipsNaN) {
    // The NaN point comes first on purpose: taken as the best so far, it would stay, because no
    // later distance compares as less than NaN.
    const double u1[] = {NAN, 50.0};
    const double v1[] = {NAN, 50.0};
    const double u2[] = {3.0};
    const double v2[] = {3.0};
    const TViewCurve curves[] = {{u1, 1, v1, 1, 2}, {u2, 1, v2, 1, 1}};
    const TViewFrame f = FitFrame({0.0, 100.0, 0.0, 100.0}, 101, 101, 0);
    // The pointer is placed at the data point (2, 2), about a pixel and a half from the second
    // curve's only point. The first curve's (50, 50) lies far outside the radius of 10.
    const auto at = NearestSample(curves, f, f.Column(2.0), f.Row(2.0), 10.0);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->curve, 1);
}

TEST(ViewTexts, SampleReadsAsTheListingWritesIt) {
    const auto run = MakeLorenzViewRun(3);
    run->X1[2] = {-0.5, 0.014};
    // A third has no finite decimal form, so its text shows the cut at 15 significant digits.
    run->X2[2] = {1.0 / 3.0, 0.014};
    run->X3[2] = {123456.789, 0.014};
    EXPECT_EQ(SampleText(*run, 2, ","),
              "k = 2; t = 0,014; x = -0,5; y = 0,333333333333333; z = 123456,789");
    EXPECT_EQ(SampleText(*run, 2, "."),
              "k = 2; t = 0.014; x = -0.5; y = 0.333333333333333; z = 123456.789");
    // A run of three steps holds samples 0 to 3, so 4 is the first index past the end. Both this
    // and -1 give an empty text rather than a read outside the samples.
    EXPECT_EQ(SampleText(*run, 4, ","), "");
    EXPECT_EQ(SampleText(*run, -1, ","), "");
}

TEST(ViewTexts, HopfValueBesideTheRunsR) {
    TViewRun run;
    run.q = 10;
    run.r = 28;
    run.b = 3;
    // 10 * 16 / 6 = 26.666...
    EXPECT_EQ(HopfText(run, ","), "r = 28; r_H = 26,6666666666667 (q > b + 1)");
    // The divisor q - b - 1, which was 6 above, is now 0, so the text must turn to the other
    // wording before dividing.
    run.q = 4;  // q = b + 1: no Hopf value
    EXPECT_EQ(HopfText(run, ","), "r = 28; r_H не определено: q ≤ b + 1");
}

TEST(ViewTexts, ListingLineOpensTheStepsBlock) {
    // The lines of a detailed listing of four steps, as a run writes them.
    const auto run = MakeLorenzViewRun(4);
    const TFixedSeparator comma(",");
    vitrell_test::TRecordingListing listing;
    AppendOpeningBlock(listing, run->X1[0], comma);
    for (std::int32_t k = 1; k <= 4; ++k)
        AppendStepBlock(listing, k, run->X1[k], run->X2[k], run->X3[k], comma);
    for (std::int32_t k = 0; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const std::size_t line = ListingLineOfStep(k);
        ASSERT_LT(line, listing.lines.size());
        // rfind with position 0 can match only at the start, so this asks whether the line begins
        // with the text without searching the rest.
        EXPECT_EQ(listing.lines[line].rfind("X1.x [ " + std::to_string(k) + " ]= ", 0), 0U);
    }
}

}  // namespace
