// Sweep values: each one FROM + i * STEP in decimal, written as a user types
// it; the texts a sweep cannot run refused before it; shards that together
// are the whole sweep.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/sweep/sweep_values.h"
#include "cli/usage_error.h"
#include "core/run_params.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::TRowName;

std::vector<std::string> Texts(const std::vector<TSweepValue>& values) {
    std::vector<std::string> texts;
    for (const TSweepValue& v : values)
        texts.push_back(v.text);
    return texts;
}

struct TValuesCase {
    std::string name;
    TSweepRequest request;
    std::string separator;
    std::vector<std::string> want;  // FROM + i * STEP worked out by hand
};

class SweepValueTexts : public testing::TestWithParam<TValuesCase> {};

TEST_P(SweepValueTexts, AreTheDecimalValuesAsTyped) {
    const TValuesCase& row = GetParam();
    const std::vector<TSweepValue> values = SweepValues(row.request, row.separator);
    EXPECT_EQ(Texts(values), row.want);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].index, static_cast<std::int64_t>(i));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SweepValueTexts,
    testing::Values(
        // Summed in binary, 0.1 ten times ends below 1 and 3 * 0.1 is
        // 0.30000000000000004; in decimal each value is what a user types.
        TValuesCase{"tenths_reach_the_end_exactly",
                    {"r", "0.1", "1", "0.1"},
                    ".",
                    {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        TValuesCase{"downwards_with_comma",
                    {"q", "1", "-0,2", "-0,3"},
                    ",",
                    {"1", "0,7", "0,4", "0,1", "-0,2"}},
        TValuesCase{
            "end_reached_downwards", {"r", "0.3", "0", "-0.1"}, ".", {"0.3", "0.2", "0.1", "0"}},
        TValuesCase{"end_not_reached", {"r", "0", "0.35", "0.1"}, ".", {"0", "0.1", "0.2", "0.3"}},
        TValuesCase{"crossing_zero",
                    {"x0", "-0.2", "0.2", "0.1"},
                    ".",
                    {"-0.2", "-0.1", "0", "0.1", "0.2"}},
        TValuesCase{"one_value", {"b", "3", "3", "1"}, ".", {"3"}},
        TValuesCase{"step_beyond_the_end", {"b", "3", "4", "10"}, ".", {"3"}},
        // Blanks, signs, leading and trailing zeros and exponents as the
        // edits read them; the values come out in the shortest plain form.
        TValuesCase{"typed_forms_written_plainly",
                    {"r", " +020.50 ", "21.", "25e-2"},
                    ".",
                    {"20.5", "20.75", "21"}},
        TValuesCase{"millionths_plain",
                    {"h", "1e-6", "3e-6", "1e-6"},
                    ".",
                    {"0.000001", "0.000002", "0.000003"}},
        TValuesCase{"below_a_millionth_with_exponent",
                    {"h", "1e-7", "3e-7", "1e-7"},
                    ",",
                    {"1e-7", "2e-7", "3e-7"}},
        TValuesCase{
            "fraction_and_exponent", {"h", "1,5e-7", "2,5e-7", "1e-7"}, ",", {"1,5e-7", "2,5e-7"}},
        TValuesCase{"large_with_exponent",
                    {"q", "1e20", "3e21", "1.5e21"},
                    ".",
                    {"100000000000000000000", "1.6e+21"}},
        TValuesCase{
            "negative_zero_kept_as_typed", {"x0", "-0", "1", "0.5"}, ".", {"-0", "0.5", "1"}},
        TValuesCase{"steps_as_whole_numbers",
                    {"steps", "1000", "3000", "1000"},
                    ".",
                    {"1000", "2000", "3000"}},
        TValuesCase{"steps_by_halves", {"steps", "1", "2", "0.5"}, ".", {"1", "1.5", "2"}}),
    TRowName{});

// The fault: r=20:200:0.1 ran r = 130.20000000000002, FROM + i * STEP
// rounded in binary, not the 130.2 typed in the window.
TEST(SweepValues, AreNotBinarySumsButTheTextsAUserTypes) {
    const std::vector<TSweepValue> values = SweepValues({"r", "20", "200", "0.1"}, ".");
    ASSERT_EQ(values.size(), 1801U);
    EXPECT_EQ(values[1102].text, "130.2");
    EXPECT_EQ(values.back().text, "200");
    // Each text reads as the double nearest (200 + i) / 10, which one
    // correctly rounded division of two exact integers gives.
    for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_EQ(ConvertReal(values[i].text, "."), static_cast<double>(200 + i) / 10.0)
            << values[i].text;
    }
}

struct TBadSweepCase {
    std::string name;
    TSweepRequest request;
    std::string message;  // the whole message
};

class SweepValueErrors : public testing::TestWithParam<TBadSweepCase> {};

TEST_P(SweepValueErrors, AreUsageErrors) {
    const TBadSweepCase& row = GetParam();
    try {
        SweepValues(row.request, ".");
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_EQ(e.Message(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SweepValueErrors,
    testing::Values(
        TBadSweepCase{"step_zero", {"r", "1", "2", "0"}, "--sweep: STEP is 0"},
        TBadSweepCase{"step_zero_written_long", {"r", "1", "2", "-0.00e5"}, "--sweep: STEP is 0"},
        TBadSweepCase{
            "step_away_from_the_end", {"r", "1", "2", "-1"}, "--sweep: STEP leads away from TO"},
        TBadSweepCase{"from_not_a_number",
                      {"r", "x", "2", "1"},
                      "--sweep: FROM: 'x' is not a valid floating point value."},
        // The numbers are read with the run's separator, as the edits are.
        TBadSweepCase{"comma_under_point",
                      {"r", "1", "2", "0,5"},
                      "--sweep: STEP: '0,5' is not a valid floating point value. The decimal "
                      "separator is '.'; --separator , reads it."},
        TBadSweepCase{
            "too_many_values", {"r", "0", "1", "1e-9"}, "--sweep: more than 1000000 values"},
        TBadSweepCase{"beyond_double",
                      {"r", "1e308", "1e309", "1e308"},
                      "--sweep: TO: Floating point overflow."},
        TBadSweepCase{"too_many_digits_on_one_scale",
                      {"r", "1e20", "1e20", "1e-5"},
                      "--sweep: FROM, TO and STEP written to one scale need more than 18 digits"},
        TBadSweepCase{"too_many_digits_typed",
                      {"r", "1.0000000000000000001", "2", "1"},
                      "--sweep: FROM, TO and STEP written to one scale need more than 18 digits"},
        // Readable as reals, but beyond a step count's range: no run could
        // read the value.
        TBadSweepCase{"value_beyond_a_step_count",
                      {"steps", "1e30", "2e30", "1e30"},
                      "--sweep: value 1e+30: Invalid floating point operation."}),
    TRowName{});

TEST(SweepShards, TogetherAreTheWholeSweepOnce) {
    const std::vector<TSweepValue> whole = SweepValues({"r", "0", "10", "1"}, ".");
    for (const std::int64_t n : {1, 2, 3, 11, 12}) {
        SCOPED_TRACE(n);
        std::vector<std::int64_t> seen;
        for (std::int64_t k = 1; k <= n; ++k) {
            for (const TSweepValue& v : ShardOf(whole, {k, n})) {
                EXPECT_EQ(v.index % n, k - 1);
                EXPECT_EQ(v.text, whole[static_cast<std::size_t>(v.index)].text);
                seen.push_back(v.index);
            }
        }
        std::sort(seen.begin(), seen.end());
        std::vector<std::int64_t> all(whole.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<std::int64_t>(i);
        EXPECT_EQ(seen, all);
    }
}

TEST(SweepTexts, ReplaceOnlyTheSweptParameter) {
    const TRunTexts base = vitrell_test::DefaultTexts();
    const TRunTexts swept = WithSweptText(base, "z0", "9");
    EXPECT_EQ(swept.z0, "9");
    EXPECT_EQ(swept.x0, base.x0);
    EXPECT_EQ(swept.y0, base.y0);
    EXPECT_EQ(swept.h, base.h);
}

}  // namespace
