// Option parsing: each edit's text reaches the run as typed, and every
// argument list that cannot be carried out is a usage error saying why.
#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "cli/usage_error.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::TRowName;

// Parsed where the locale's separator is ",".
TCliOptions Parse(const std::vector<std::string>& args) {
    // The callable gives a fixed "," so these tests come out the same whatever locale the machine
    // has. A test that needs another locale, or must see whether it is asked at all, calls
    // ParseCliOptions itself.
    return ParseCliOptions(args, [] { return std::string(","); });
}

// The eight texts in the run's order.
std::vector<std::string> Texts(const TRunTexts& t) {
    // Listed by hand so that two sets of texts compare as vectors and a mismatch prints them
    // together. A text added to TRunTexts goes unchecked until it is listed here too.
    return {t.steps, t.q, t.r, t.b, t.h, t.x0, t.y0, t.z0};
}

TEST(CliOptions, NoArgumentsGiveTheWindowsStartTexts) {
    const TCliOptions options = Parse({});
    // Equal only because Parse's locale separates with ",", as the start texts do. Under "." the h
    // text would be "0.007" and this comparison would fail.
    EXPECT_EQ(Texts(options.texts), Texts(vitrell_test::DefaultTexts()));
    EXPECT_FALSE(options.detailed);
    EXPECT_EQ(options.separator, ",");
    // Both are optionals: without --sweep there is a single run, and without --help or --version
    // there is no message in its place.
    EXPECT_FALSE(options.sweep);
    EXPECT_FALSE(options.message);
}

// One command line under one locale. The locale is what the callable returns, and x0 is expected
// for y0 and z0 as well.
struct TDefaultsCase {
    std::string name;
    std::string locale;
    std::vector<std::string> args;
    std::string h, x0;  // what the start texts "0,007" and "0,1" become
};

class CliDefaultTexts : public testing::TestWithParam<TDefaultsCase> {};

// The fault: under a "." locale the window's "0,007" was the default, and
// vitrell-cli alone failed.
TEST_P(CliDefaultTexts, AreTheWindowsWrittenWithTheSeparatorInForce) {
    const TDefaultsCase& row = GetParam();
    // Calls the parser directly because Parse always answers ",". The lambda may hold the row by
    // reference, since the parameter outlives the test's body.
    const TCliOptions options = ParseCliOptions(row.args, [&] { return row.locale; });
    // Only the four texts with a fraction are replaced, so the other four are also checked to stay
    // the same under every separator.
    TRunTexts want = vitrell_test::DefaultTexts();
    want.h = row.h;
    // One expected text serves all three start coordinates, so a row that gives one of them must
    // give all three alike, as "given_texts_stay_as_typed" does with "7".
    want.x0 = want.y0 = want.z0 = row.x0;
    EXPECT_EQ(Texts(options.texts), Texts(want));
}

// The two-byte rows split their literals after \xB7 because a hex escape runs on over every hex
// digit that follows: unsplit, "\xB7007" would be read as one number too large for a char. In
// "separator_over_the_locale" the locale says "," but --separator "." wins, giving "0.007".
INSTANTIATE_TEST_SUITE_P(
    Rows, CliDefaultTexts,
    testing::Values(TDefaultsCase{"comma_locale", ",", {}, "0,007", "0,1"},
                    TDefaultsCase{"point_locale", ".", {}, "0.007", "0.1"},
                    TDefaultsCase{
                        "separator_over_the_locale", ",", {"--separator", "."}, "0.007", "0.1"},
                    TDefaultsCase{"two_byte_separator",
                                  ".",
                                  {"--separator", "\xC2\xB7"},
                                  "0\xC2\xB7"
                                  "007",
                                  "0\xC2\xB7"
                                  "1"},
                    TDefaultsCase{"given_texts_stay_as_typed",
                                  ".",
                                  {"--h", "0,5", "--x0", "7", "--y0", "7", "--z0", "7"},
                                  "0,5",
                                  "7"}),
    TRowName{});

// Shares its name with the parameterised suite without a clash, since the rows above are
// registered under "Rows/CliDefaultTexts". A filter on "CliDefaultTexts.*" therefore runs this
// test alone.
TEST(CliDefaultTexts, TheLocaleIsNotAskedWhenTheSeparatorIsGiven) {
    const TCliOptions options = ParseCliOptions({"--separator", "."}, []() -> std::string {
        // ADD_FAILURE records the failure and goes on to the return. FAIL would not compile here,
        // as it returns nothing from a function that owes a string.
        ADD_FAILURE() << "the locale was asked";
        return ",";
    });
    EXPECT_EQ(options.separator, ".");
}

// All eight texts differ, so two options writing to each other's field would show. "--r=abc"
// covers the joined spelling beside the separate one.
TEST(CliOptions, EachOptionSetsItsOwnTextAsTyped) {
    // Blanks, a leading minus and a text that is no number all pass through:
    // the run parses them as the window would.
    const TCliOptions options =
        Parse({"--steps", " 20 ", "--q", "-5", "--r=abc", "--b", "2,5", "--h", "1e-3", "--x0", "",
               "--y0", "-0", "--z0", "7", "--detailed"});
    const TRunTexts& t = options.texts;
    EXPECT_EQ(t.steps, " 20 ");
    // The argument after --q is its text even though it begins with a dash, so a negative number
    // needs no "=" spelling.
    EXPECT_EQ(t.q, "-5");
    EXPECT_EQ(t.r, "abc");
    EXPECT_EQ(t.b, "2,5");
    EXPECT_EQ(t.h, "1e-3");
    // A text given as empty differs from one not given: x0 stays "" and does not fall back to the
    // start text "0,1".
    EXPECT_EQ(t.x0, "");
    EXPECT_EQ(t.y0, "-0");
    EXPECT_EQ(t.z0, "7");
    EXPECT_TRUE(options.detailed);
}

// --jobs, --shard and --diagram are each refused without --sweep, so they are read together on one
// command line that has it.
TEST(CliOptions, SweepShardAndFilesAreRead) {
    const TCliOptions options = Parse({"--sweep", "r=1:2:0,5", "--jobs", "3", "--shard", "2/5",
                                       "--diagram", "d.png", "--separator", ","});
    // An ASSERT, because the lines below dereference the optional, which is undefined when it is
    // empty. The shard is guarded the same way.
    ASSERT_TRUE(options.sweep);
    EXPECT_EQ(options.sweep->name, "r");
    EXPECT_EQ(options.sweep->from, "1");
    EXPECT_EQ(options.sweep->to, "2");
    // Only ":" parts the three values, so the comma inside "0,5" survives. The bounds and the step
    // stay texts, while jobs and the shard are already numbers here.
    EXPECT_EQ(options.sweep->step, "0,5");
    EXPECT_EQ(options.jobs, 3);
    ASSERT_TRUE(options.shard);
    // In "2/5" k is the part before the slash and n the count after it. K runs from 1 to N, so 5/5
    // would be the last shard.
    EXPECT_EQ(options.shard->k, 2);
    EXPECT_EQ(options.shard->n, 5);
    EXPECT_EQ(options.diagram, "d.png");
    EXPECT_EQ(options.separator, ",");
}

// The parser neither prints nor ends the program for these. It hands the text back in message and
// leaves the writing to its caller.
TEST(CliOptions, HelpAndVersionAreMessagesNotRuns) {
    const TCliOptions help = Parse({"--help"});
    ASSERT_TRUE(help.message);
    EXPECT_NE(help.message->find("--sweep NAME=FROM:TO:STEP"), std::string::npos);
    EXPECT_NE(help.message->find("--steps"), std::string::npos);
    // The defaults as this command line would run them.
    EXPECT_NE(help.message->find("--h TEXT=0,007 "), std::string::npos) << *help.message;
    EXPECT_NE(help.message->find("A text not given is the window's start text"), std::string::npos);
    // Both orders are tried because the help shows defaults that depend on --separator. With
    // --help first, a help text built on the spot would still show the locale's "0,007".
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help", "--separator", "."}, {"--separator", ".", "--help"}}) {
        const std::optional<std::string> point = Parse(args).message;
        ASSERT_TRUE(point);
        // The blank after the number pins where the default ends, so a longer one such as "0.0071"
        // would not match.
        EXPECT_NE(point->find("--h TEXT=0.007 "), std::string::npos) << *point;
        EXPECT_NE(point->find("--z0 TEXT=0.1 "), std::string::npos) << *point;
    }
    // A separator that cannot be one leaves the locale's in the help.
    const std::optional<std::string> refused = Parse({"--separator", "5", "--help"}).message;
    // Without --help the same "--separator 5" is a usage error. Here the request for help comes
    // first and still gets its message.
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("--h TEXT=0,007 "), std::string::npos);
    const TCliOptions version = Parse({"--version"});
    // An optional equals a plain text only when it holds one, so no ASSERT is needed before this
    // line. The line end belongs to the message.
    EXPECT_EQ(version.message, "vitrell-cli 1.1.0.0\n");
}

TEST(CliOptions, EachPrintableSeparatorOutsideNumbersIsTaken) {
    // One character means one code point in UTF-8, not one byte: the list runs from one byte to
    // four, and each must come back byte for byte.
    for (const std::string separator : {".", ",", "'", "_", "/",
                                        "\xD9\xAB",             // U+066B Arabic decimal separator
                                        "\xC2\xB7",             // U+00B7 middle dot
                                        "\xE2\x80\xA4",         // U+2024 one dot leader
                                        "\xF0\x9F\x98\x80"}) {  // U+1F600, four bytes
        // All separators run in one test, so the trace tells which of them a failure belongs to.
        SCOPED_TRACE(separator);
        EXPECT_EQ(Parse({"--separator", separator}).separator, separator);
    }
}

// Beside r, which every row expects empty, b and detailed show whether the neighbouring arguments
// were still read as options of their own.
struct TEmptyTextCase {
    std::string name;
    std::vector<std::string> args;
    std::string b;  // what --b holds after
    bool detailed;
};

class CliEmptyText : public testing::TestWithParam<TEmptyTextCase> {};

// The fault: "--r=" took the next argument for its text ("--b=3"), or
// found none after it, where "--r ''" is the empty text.
TEST_P(CliEmptyText, NothingAfterTheEqualsSignIsTheEmptyText) {
    const TEmptyTextCase& row = GetParam();
    const TCliOptions options = Parse(row.args);
    EXPECT_EQ(options.texts.r, "");
    // With {"--r=", "--b=2"} b must be "2". Had "--r=" taken its neighbour as its text, b would
    // still hold its start text "3" and r would be "--b=2".
    EXPECT_EQ(options.texts.b, row.b);
    EXPECT_EQ(options.detailed, row.detailed);
}

// In the last row --b takes the first "--r=" as its text, as any option takes the argument after
// it, and the second "--r=" then empties r.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliEmptyText,
    testing::Values(
        TEmptyTextCase{"equals_sign_alone", {"--r="}, "3", false},
        TEmptyTextCase{"empty_argument", {"--r", ""}, "3", false},
        TEmptyTextCase{"equals_sign_then_an_option_with_equals", {"--r=", "--b=2"}, "2", false},
        TEmptyTextCase{"an_option_with_equals_then_equals_sign", {"--b=2", "--r="}, "2", false},
        TEmptyTextCase{"equals_sign_then_an_option_and_its_text", {"--r=", "--b", "2"}, "2", false},
        TEmptyTextCase{"equals_sign_then_a_flag", {"--r=", "--detailed"}, "3", true},
        TEmptyTextCase{"a_flag_then_equals_sign", {"--detailed", "--r="}, "3", true},
        // Only a whole argument "--NAME=" is taken so.
        TEmptyTextCase{"the_text_of_another_option", {"--b", "--r=", "--r="}, "--r=", false}),
    TRowName{});

struct TUsageCase {
    std::string name;
    std::vector<std::string> args;
    // Only a part of the message is compared, so the wording around it may change without touching
    // the rows.
    std::string messagePart;
};

class CliUsageErrors : public testing::TestWithParam<TUsageCase> {};

TEST_P(CliUsageErrors, SayWhatIsWrong) {
    const TUsageCase& row = GetParam();
    try {
        Parse(row.args);
        // FAIL records the failure and returns without throwing EUsage, so the catch below cannot
        // swallow it. An exception of another type passes the catch and fails the test as well.
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_NE(e.Message().find(row.messagePart), std::string::npos) << e.Message();
    }
}

// Separators are refused in two steps. "Not one character" covers bytes that are not exactly one
// valid UTF-8 character: \xC0\xAE is an overlong ".", \xED\xA0\x80 the surrogate U+D800 and
// \xF4\x90\x80\x80 would be U+110000, one past the last code point. "Cannot separate decimals"
// covers valid characters that are unfit. Doubled backslashes in an expected part mean the message
// spells the bytes out. Rows about --jobs and --shard values carry a valid sweep, or the missing
// --sweep would be refused instead. For "1/0" no K lies from 1 to N.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliUsageErrors,
    testing::Values(
        TUsageCase{"unknown_option", {"--bogus"}, "--bogus"},
        TUsageCase{"unknown_option_with_equals_sign", {"--bogus="}, "--bogus"},
        TUsageCase{"plots_into_nothing_after_equals",
                   {"--plots=", "--detailed"},
                   "--plots: the folder's name is empty"},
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
