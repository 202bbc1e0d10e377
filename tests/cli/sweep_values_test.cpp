// Sweep values: each one FROM + i * STEP rounded once, written as its
// shortest text; shards that together are the whole sweep.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/sweep_values.h"
#include "cli/usage_error.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::TRowName;

// Keeps the order of the values, so one comparison with a list of texts checks their count, order
// and spelling together.
std::vector<std::string> Texts(const std::vector<TSweepValue>& values) {
    std::vector<std::string> texts;
    for (const TSweepValue& v : values)
        texts.push_back(v.text);
    return texts;
}

struct TValuesCase {
    std::string name;
    // The rows fill this as parameter name, FROM, TO, STEP, with the three numbers as text in the
    // row's separator.
    TSweepRequest request;
    std::string separator;
    std::vector<std::string> want;  // the exactly rounded sums, worked out with rationals
};

class SweepValueTexts : public testing::TestWithParam<TValuesCase> {};

TEST_P(SweepValueTexts, AreTheOnceRoundedValues) {
    const TValuesCase& row = GetParam();
    const std::vector<TSweepValue> values = SweepValues(row.request, row.separator);
    EXPECT_EQ(Texts(values), row.want);
    // In a whole sweep the index is the position counted from 0; the shard test below relies on
    // this when it looks values up by index.
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].index, static_cast<std::int64_t>(i));
}

// FROM is a value even when the first step already passes TO: 3 to 4 by 10 gives just 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, SweepValueTexts,
    testing::Values(
        // Adding 0.1 up ten times ends below 1 and would lose the last value.
        TValuesCase{"tenths_reach_the_end",
                    {"r", "0.1", "1", "0.1"},
                    ".",
                    {"0.1", "0.2", "0.30000000000000004", "0.4", "0.5", "0.6000000000000001",
                     "0.7000000000000001", "0.8", "0.9", "1"}},
        TValuesCase{"downwards_with_comma",
                    {"q", "1", "-0,2", "-0,3"},
                    ",",
                    {"1", "0,7", "0,4", "0,10000000000000003", "-0,19999999999999996"}},
        // 3 * 0.1 rounds to 0.30000000000000004, beyond the double 0.3: TO is
        // still the last value, not lost to the rounding. Downwards the last
        // value lands a hair short of 0, and is a value all the same.
        TValuesCase{"end_reached_past_its_rounding",
                    {"r", "0", "0.3", "0.1"},
                    ".",
                    {"0", "0.1", "0.2", "0.30000000000000004"}},
        TValuesCase{
            "end_reached_past_its_rounding_downwards",
            {"r", "0.3", "0", "-0.1"},
            ".",
            {"0.3", "0.19999999999999998", "0.09999999999999998", "-2.7755575615628914e-17"}},
        TValuesCase{"one_value", {"b", "3", "3", "1"}, ".", {"3"}},
        TValuesCase{"step_beyond_the_end", {"b", "3", "4", "10"}, ".", {"3"}},
        TValuesCase{
            "exponent_form", {"h", "1e-7", "3e-7", "1e-7"}, ".", {"1e-07", "2e-07", "3e-07"}},
        TValuesCase{"steps_as_whole_numbers",
                    {"steps", "1000", "3000", "1000"},
                    ".",
                    {"1000", "2000", "3000"}}),
    TRowName{});

struct TBadSweepCase {
    std::string name;
    TSweepRequest request;
    // Only a piece of the message, enough to tell which check refused the request and, for an
    // unreadable number, which of the three it was.
    std::string messagePart;
};

class SweepValueErrors : public testing::TestWithParam<TBadSweepCase> {};

// The result is dropped because only the exception counts. An exception of another type is not
// caught here, and the test framework reports it as a failure.
TEST_P(SweepValueErrors, AreUsageErrors) {
    const TBadSweepCase& row = GetParam();
    try {
        SweepValues(row.request, ".");
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_NE(e.Message().find(row.messagePart), std::string::npos) << e.Message();
    }
}

// From 0 to 1 by 1e-9 would be a billion and one values. 1e308 still fits a double and 1e309 does
// not, so the beyond_double row must name TO and not FROM.
INSTANTIATE_TEST_SUITE_P(
    Rows, SweepValueErrors,
    testing::Values(TBadSweepCase{"step_zero", {"r", "1", "2", "0"}, "STEP is 0"},
                    TBadSweepCase{"step_away_from_the_end", {"r", "1", "2", "-1"}, "away"},
                    TBadSweepCase{"from_not_a_number", {"r", "x", "2", "1"}, "FROM: 'x'"},
                    // The numbers are read with the run's separator, as the edits are.
                    TBadSweepCase{"comma_under_point", {"r", "1", "2", "0,5"}, "STEP: '0,5'"},
                    TBadSweepCase{"too_many_values", {"r", "0", "1", "1e-9"}, "more than"},
                    TBadSweepCase{"beyond_double", {"r", "1e308", "1e309", "1e308"}, "TO:"}),
    TRowName{});

// The sweep has 11 values, so 11 shards hold one value each, and with 12 the last shard is empty.
TEST(SweepShards, TogetherAreTheWholeSweepOnce) {
    const std::vector<TSweepValue> whole = SweepValues({"r", "0", "10", "1"}, ".");
    for (const std::int64_t n : {1, 2, 3, 11, 12}) {
        SCOPED_TRACE(n);
        std::vector<std::int64_t> seen;
        for (std::int64_t k = 1; k <= n; ++k) {
            for (const TSweepValue& v : ShardOf(whole, {k, n})) {
                // Shards count from 1 and take every n-th value: of 3 shards, the first holds
                // indexes 0, 3, 6 and 9. A value keeps its index from the whole sweep, not its
                // place in the shard.
                EXPECT_EQ(v.index % n, k - 1);
                EXPECT_EQ(v.text, whole[static_cast<std::size_t>(v.index)].text);
                seen.push_back(v.index);
            }
        }
        // Shards interleave, so the indexes arrive as 0, 3, 6, 9, 1 and so on. Sorting keeps
        // duplicates, so a value that is missing or given out twice still shows in the comparison.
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
