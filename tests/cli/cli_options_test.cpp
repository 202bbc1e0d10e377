// Option parsing: each edit's text reaches the run as typed, and every
// argument list that cannot be carried out is a usage error saying why.
#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "cli/usage_error.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::TRowName;

TEST(CliOptions, NoArgumentsGiveTheWindowsStartTexts) {
    const TCliOptions options = ParseCliOptions({});
    const TRunTexts want = vitrell_test::DefaultTexts();
    const TRunTexts& got = options.texts;
    EXPECT_EQ(got.steps, want.steps);
    EXPECT_EQ(got.q, want.q);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.h, want.h);
    EXPECT_EQ(got.x0, want.x0);
    EXPECT_EQ(got.y0, want.y0);
    EXPECT_EQ(got.z0, want.z0);
    EXPECT_FALSE(options.detailed);
    EXPECT_FALSE(options.separator);
    EXPECT_FALSE(options.sweep);
    EXPECT_FALSE(options.message);
}

TEST(CliOptions, EachOptionSetsItsOwnTextAsTyped) {
    // Blanks, a leading minus and a text that is no number all pass through:
    // the run parses them as the window would.
    const TCliOptions options =
        ParseCliOptions({"--steps", " 20 ", "--q", "-5", "--r=abc", "--b", "2,5", "--h", "1e-3",
                         "--x0", "", "--y0", "-0", "--z0", "7", "--detailed"});
    const TRunTexts& t = options.texts;
    EXPECT_EQ(t.steps, " 20 ");
    EXPECT_EQ(t.q, "-5");
    EXPECT_EQ(t.r, "abc");
    EXPECT_EQ(t.b, "2,5");
    EXPECT_EQ(t.h, "1e-3");
    EXPECT_EQ(t.x0, "");
    EXPECT_EQ(t.y0, "-0");
    EXPECT_EQ(t.z0, "7");
    EXPECT_TRUE(options.detailed);
}

TEST(CliOptions, SweepShardAndFilesAreRead) {
    const TCliOptions options = ParseCliOptions({"--sweep", "r=1:2:0,5", "--jobs", "3", "--shard",
                                                 "2/5", "--diagram", "d.png", "--separator", ","});
    ASSERT_TRUE(options.sweep);
    EXPECT_EQ(options.sweep->name, "r");
    EXPECT_EQ(options.sweep->from, "1");
    EXPECT_EQ(options.sweep->to, "2");
    EXPECT_EQ(options.sweep->step, "0,5");
    EXPECT_EQ(options.jobs, 3);
    ASSERT_TRUE(options.shard);
    EXPECT_EQ(options.shard->k, 2);
    EXPECT_EQ(options.shard->n, 5);
    EXPECT_EQ(options.diagram, "d.png");
    EXPECT_EQ(options.separator, ",");
}

TEST(CliOptions, HelpAndVersionAreMessagesNotRuns) {
    const TCliOptions help = ParseCliOptions({"--help"});
    ASSERT_TRUE(help.message);
    EXPECT_NE(help.message->find("--sweep NAME=FROM:TO:STEP"), std::string::npos);
    EXPECT_NE(help.message->find("--steps"), std::string::npos);
    const TCliOptions version = ParseCliOptions({"--version"});
    EXPECT_EQ(version.message, "vitrell-cli 1.1.0.0\n");
}

TEST(CliOptions, EachPrintableSeparatorOutsideNumbersIsTaken) {
    for (const std::string separator : {".", ",", "'", "_", ":", "/",
                                        "\xD9\xAB",             // U+066B Arabic decimal separator
                                        "\xC2\xB7",             // U+00B7 middle dot
                                        "\xE2\x80\xA4",         // U+2024 one dot leader
                                        "\xF0\x9F\x98\x80"}) {  // U+1F600, four bytes
        SCOPED_TRACE(separator);
        EXPECT_EQ(ParseCliOptions({"--separator", separator}).separator, separator);
    }
}

struct TUsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string messagePart;
};

class CliUsageErrors : public testing::TestWithParam<TUsageCase> {};

TEST_P(CliUsageErrors, SayWhatIsWrong) {
    const TUsageCase& row = GetParam();
    try {
        ParseCliOptions(row.args);
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_NE(e.Message().find(row.messagePart), std::string::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliUsageErrors,
    testing::Values(
        TUsageCase{"unknown_option", {"--bogus"}, "--bogus"},
        TUsageCase{"missing_value", {"--steps"}, "--steps"},
        TUsageCase{"positional_argument", {"extra"}, "extra"},
        TUsageCase{"separator_of_two_characters", {"--separator", ".."}, "not one character"},
        TUsageCase{"empty_separator", {"--separator", ""}, "not one character"},
        TUsageCase{"separator_half_a_character", {"--separator", "\xD9"}, "not one character"},
        TUsageCase{"separator_overlong_point", {"--separator", "\xC0\xAE"}, "not one character"},
        TUsageCase{"separator_surrogate", {"--separator", "\xED\xA0\x80"}, "not one character"},
        TUsageCase{"separator_beyond_unicode",
                   {"--separator", "\xF4\x90\x80\x80"},
                   "'\\xF4\\x90\\x80\\x80' is not one character"},
        TUsageCase{"separator_lone_latin1_byte", {"--separator", "\xE9"}, "not one character"},
        TUsageCase{"separator_newline", {"--separator", "\n"}, "'\\x0A' cannot separate decimals"},
        TUsageCase{"separator_tab", {"--separator", "\t"}, "cannot separate decimals"},
        TUsageCase{"separator_space", {"--separator", " "}, "cannot separate decimals"},
        TUsageCase{"separator_delete", {"--separator", "\x7F"}, "cannot separate decimals"},
        TUsageCase{"separator_digit", {"--separator", "5"}, "'5' cannot separate decimals"},
        TUsageCase{"separator_exponent", {"--separator", "e"}, "cannot separate decimals"},
        TUsageCase{"separator_capital_exponent", {"--separator", "E"}, "cannot separate decimals"},
        TUsageCase{"separator_letter_of_nan", {"--separator", "N"}, "cannot separate decimals"},
        TUsageCase{"separator_minus", {"--separator", "-"}, "cannot separate decimals"},
        TUsageCase{"separator_plus", {"--separator", "+"}, "cannot separate decimals"},
        TUsageCase{"separator_c1_control", {"--separator", "\xC2\x85"}, "cannot separate decimals"},
        TUsageCase{"separator_no_break_space",
                   {"--separator", "\xC2\xA0"},
                   "'\\xC2\\xA0' cannot separate decimals"},
        TUsageCase{"separator_zero_width_space",
                   {"--separator", "\xE2\x80\x8B"},
                   "cannot separate decimals"},
        TUsageCase{"separator_line_separator",
                   {"--separator", "\xE2\x80\xA8"},
                   "cannot separate decimals"},
        TUsageCase{"separator_byte_order_mark",
                   {"--separator", "\xEF\xBB\xBF"},
                   "cannot separate decimals"},
        TUsageCase{"jobs_zero", {"--sweep", "r=1:2:1", "--jobs", "0"}, "--jobs"},
        TUsageCase{"jobs_not_a_number", {"--sweep", "r=1:2:1", "--jobs", "many"}, "--jobs"},
        TUsageCase{"sweep_without_equals", {"--sweep", "r"}, "NAME=FROM:TO:STEP"},
        TUsageCase{"sweep_two_numbers", {"--sweep", "r=1:2"}, "NAME=FROM:TO:STEP"},
        TUsageCase{"sweep_four_numbers", {"--sweep", "r=1:2:3:4"}, "NAME=FROM:TO:STEP"},
        TUsageCase{"sweep_unknown_name", {"--sweep", "k=1:2:1"}, "'k' is not a parameter"},
        TUsageCase{"shard_without_sweep", {"--shard", "1/2"}, "--shard needs --sweep"},
        TUsageCase{"diagram_without_sweep", {"--diagram", "d.png"}, "--diagram needs --sweep"},
        TUsageCase{"jobs_without_sweep", {"--jobs", "2"}, "--jobs needs --sweep"},
        TUsageCase{"out_without_sweep", {"--out", "s.rec"}, "--out needs --sweep"},
        TUsageCase{"out_with_diagram",
                   {"--sweep", "r=1:2:1", "--out", "s.rec", "--diagram", "d.png"},
                   "--diagram and --out do not go together"},
        TUsageCase{"sweep_with_plots", {"--sweep", "r=1:2:1", "--plots", "."}, "--plots"},
        TUsageCase{"sweep_with_detailed", {"--sweep", "r=1:2:1", "--detailed"}, "--detailed"},
        TUsageCase{"shard_zero", {"--sweep", "r=1:2:1", "--shard", "0/3"}, "1 to N"},
        TUsageCase{"shard_beyond_n", {"--sweep", "r=1:2:1", "--shard", "4/3"}, "1 to N"},
        TUsageCase{"shard_of_none", {"--sweep", "r=1:2:1", "--shard", "1/0"}, "1 to N"},
        TUsageCase{"shard_not_numbers", {"--sweep", "r=1:2:1", "--shard", "a/b"}, "K/N"},
        TUsageCase{"shard_without_slash", {"--sweep", "r=1:2:1", "--shard", "3"}, "K/N"}),
    TRowName{});

}  // namespace
