// What --separator takes: one punctuation mark or symbol that is no sign, dash
// or ':'. Digits, letters and signs of any script, combining marks, blanks and
// line breaks are refused with a usage error before anything runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/decimal_separator.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;

const std::string kCannot =
    "' cannot separate decimals: give one punctuation mark or symbol that is no sign or dash, "
    "such as . or ,";

struct TRefusedCase {
    std::string name;
    std::string separator;
    std::string shown;  // as the message quotes it
};

class CliSeparatorRefused : public testing::TestWithParam<TRefusedCase> {};

// The fault: é, ε, the Arabic-Indic digit three, the minus sign U+2212 and
// the combining acute accent were taken, against the option's help.
TEST_P(CliSeparatorRefused, LettersDigitsSignsAndMarksOfAnyScriptWereTaken) {
    const TRefusedCase& row = GetParam();
    EXPECT_EQ(SeparatorProblem(row.separator), "--separator: '" + row.shown + kCannot);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliSeparatorRefused,
    testing::Values(
        // Letters: no script's is safe next to the exponent's E and INF, NAN.
        TRefusedCase{"latin_small_e_acute", "\xC3\xA9", "\\xC3\\xA9"},
        TRefusedCase{"greek_small_epsilon", "\xCE\xB5", "\\xCE\\xB5"},
        TRefusedCase{"cyrillic_small_ie", "\xD0\xB5", "\\xD0\\xB5"},
        TRefusedCase{"cjk_ideograph", "\xE4\xB8\xAD", "\\xE4\\xB8\\xAD"},
        TRefusedCase{"modifier_letter_small_h", "\xCA\xB0", "\\xCA\\xB0"},
        TRefusedCase{"micro_sign", "\xC2\xB5", "\\xC2\\xB5"},
        TRefusedCase{"ascii_letter_i_of_inf", "i", "i"},
        // Digits and other numbers of any script.
        TRefusedCase{"arabic_indic_digit_three", "\xD9\xA3", "\\xD9\\xA3"},
        TRefusedCase{"devanagari_digit_one", "\xE0\xA5\xA7", "\\xE0\\xA5\\xA7"},
        TRefusedCase{"fullwidth_digit_five", "\xEF\xBC\x95", "\\xEF\\xBC\\x95"},
        TRefusedCase{"superscript_two", "\xC2\xB2", "\\xC2\\xB2"},
        TRefusedCase{"vulgar_fraction_one_half", "\xC2\xBD", "\\xC2\\xBD"},
        TRefusedCase{"roman_numeral_twelve", "\xE2\x85\xAB", "\\xE2\\x85\\xAB"},
        // Signs and dashes, read as a number's sign.
        TRefusedCase{"minus_sign", "\xE2\x88\x92", "\\xE2\\x88\\x92"},
        TRefusedCase{"plus_minus_sign", "\xC2\xB1", "\\xC2\\xB1"},
        TRefusedCase{"fullwidth_plus", "\xEF\xBC\x8B", "\\xEF\\xBC\\x8B"},
        TRefusedCase{"superscript_minus", "\xE2\x81\xBB", "\\xE2\\x81\\xBB"},
        TRefusedCase{"en_dash", "\xE2\x80\x93", "\\xE2\\x80\\x93"},
        TRefusedCase{"hyphen", "\xE2\x80\x90", "\\xE2\\x80\\x90"},
        TRefusedCase{"fullwidth_hyphen_minus", "\xEF\xBC\x8D", "\\xEF\\xBC\\x8D"},
        TRefusedCase{"small_hyphen_minus", "\xEF\xB9\xA3", "\\xEF\\xB9\\xA3"},
        // Combining marks join the digit before them.
        TRefusedCase{"combining_acute_accent", "\xCC\x81", "\\xCC\\x81"},
        TRefusedCase{"combining_enclosing_circle", "\xE2\x83\x9D", "\\xE2\\x83\\x9D"},
        TRefusedCase{"devanagari_sign_visarga", "\xE0\xA4\x83", "\\xE0\\xA4\\x83"},
        // Blanks, line breaks and what shows nothing.
        TRefusedCase{"tab", "\t", "\\x09"}, TRefusedCase{"carriage_return", "\r", "\\x0D"},
        TRefusedCase{"ideographic_space", "\xE3\x80\x80", "\\xE3\\x80\\x80"},
        TRefusedCase{"paragraph_separator", "\xE2\x80\xA9", "\\xE2\\x80\\xA9"},
        TRefusedCase{"soft_hyphen", "\xC2\xAD", "\\xC2\\xAD"},
        TRefusedCase{"private_use", "\xEE\x80\x80", "\\xEE\\x80\\x80"},
        TRefusedCase{"unassigned", "\xCD\xB8", "\\xCD\\xB8"},
        TRefusedCase{"noncharacter", "\xEF\xB7\x90", "\\xEF\\xB7\\x90"}),
    vitrell_test::TRowName{});

// The fault: ":" was taken, and then no value of --sweep could be written
// with a fraction, since ":" parts FROM, TO and STEP.
TEST(CliSeparator, ColonWasTakenThoughItPartsTheSweep) {
    EXPECT_EQ(SeparatorProblem(":"),
              "--separator: ':' parts --sweep's FROM:TO:STEP, so no value of a sweep could have a "
              "fraction");
}

TEST(CliSeparator, PunctuationAndSymbolsOfAnyScriptAreTaken) {
    for (const std::string separator : {".", ",", "'", "_", "/", "=", "$",
                                        "\xD9\xAB",             // U+066B Arabic decimal separator
                                        "\xC2\xB7",             // U+00B7 middle dot
                                        "\xE2\x80\x9A",         // U+201A low single quotation mark
                                        "\xE2\x8E\x96",         // U+2396 decimal separator key
                                        "\xE2\x82\xAC",         // U+20AC euro sign
                                        "\xEF\xBC\x8C",         // U+FF0C fullwidth comma
                                        "\xE3\x80\x81",         // U+3001 ideographic comma
                                        "\xF0\x9F\x98\x80"}) {  // U+1F600, four bytes
        SCOPED_TRACE(separator);
        EXPECT_EQ(SeparatorProblem(separator), std::nullopt);
    }
}

// Refused as a usage error before any run: nothing listed.
TEST(CliSeparator, RefusalEndsTheProgramBeforeTheRun) {
    const TCliOutcome outcome = RunCli({"--separator", "\xC3\xA9", "--steps", "3"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "vitrell-cli: --separator: '\\xC3\\xA9" + kCannot + "\n");
}

}  // namespace
