// Reading parameter texts: the grammar, the separator, the double fields, the
// step count, and absurd texts that must neither crash nor produce NaN.
#include "core/parse_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/exceptions.h"
#include "core/run_params.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::Bits;

enum class TOutcome { kValue, kConvertError, kOverflowOnStore };

struct TParseCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    std::string text;
    const char* separator;
    TOutcome outcome;
    double want;  // for kValue: the double field's value, compared bit for bit
};

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

const TParseCase kParseCases[] = {
    {"blanks_around", "  12  ", ",", TOutcome::kValue, 12.0},
    {"plus_sign", "+5", ",", TOutcome::kValue, 5.0},
    {"fraction_only_comma", ",5", ",", TOutcome::kValue, 0.5},
    {"fraction_only_point", ".5", ".", TOutcome::kValue, 0.5},
    {"separator_last", "5,", ",", TOutcome::kValue, 5.0},
    {"separator_alone", ",", ",", TOutcome::kValue, 0.0},
    {"point_alone", ".", ".", TOutcome::kValue, 0.0},
    {"minus_separator_is_negative_zero", "-,", ",", TOutcome::kValue, -0.0},
    {"minus_zero", "-0", ",", TOutcome::kValue, -0.0},
    {"fraction_with_exponent", "1,5e2", ",", TOutcome::kValue, 150.0},
    {"capital_exponent", "1E3", ",", TOutcome::kValue, 1000.0},
    {"exponent_without_digits", "1e", ",", TOutcome::kValue, 1.0},
    {"exponent_sign_without_digits", "1e+", ",", TOutcome::kValue, 1.0},
    {"exponent_minus_without_digits", "1e-", ",", TOutcome::kValue, 1.0},
    {"exponent_leading_zeros", "1e0000000003", ",", TOutcome::kValue, 1000.0},
    {"negative_exponent", "25e-2", ".", TOutcome::kValue, 0.25},
    {"default_step_comma", "0,007", ",", TOutcome::kValue, 0.007},
    {"default_step_point", "0.007", ".", TOutcome::kValue, 0.007},
    {"default_initial_value", "0,1", ",", TOutcome::kValue, 0.1},
    {"negative_fraction", "-0,333333333333333", ",", TOutcome::kValue, -0.333333333333333},
    {"big_exponent_value", "1e200", ",", TOutcome::kValue, 1e200},
    {"underflow_to_zero_on_store", "1e-400", ",", TOutcome::kValue, 0.0},
    {"subnormal_on_store", "5e-324", ",", TOutcome::kValue, 5e-324},
    {"largest_double", "1,7976931348623157e308", ",", TOutcome::kValue, DBL_MAX},
    {"multibyte_separator", "2\u066B5", "\u066B", TOutcome::kValue, 2.5},
    {"leading_fraction_zeros_kept_small", "0," + Repeat('0', 100000) + "1", ",", TOutcome::kValue,
     0.0},
    {"many_zero_digits", Repeat('0', 100000), ",", TOutcome::kValue, 0.0},
    {"zero_times_exponent_beyond_range", "0e4999", ",", TOutcome::kValue, 0.0},
    {"power_beyond_range_divides_to_zero", "1e-4999", ",", TOutcome::kValue, 0.0},
    // Fraction zeros beyond the mantissa's or the divisor's range: the
    // digits are then read exactly, and 1,000... is 1.
    {"fraction_zeros_beyond_the_mantissa_range", "1," + Repeat('0', 5000), ",", TOutcome::kValue,
     1.0},

    {"beyond_double_on_store", "1e500", ",", TOutcome::kOverflowOnStore, 0.0},
    {"largest_extended_power", "1e4932", ",", TOutcome::kOverflowOnStore, 0.0},
    {"just_above_double", "1,8e308", ",", TOutcome::kOverflowOnStore, 0.0},

    {"empty", "", ",", TOutcome::kConvertError, 0.0},
    {"single_blank", " ", ",", TOutcome::kConvertError, 0.0},
    {"plus_alone", "+", ",", TOutcome::kConvertError, 0.0},
    {"minus_alone", "-", ",", TOutcome::kConvertError, 0.0},
    {"exponent_without_mantissa", "e5", ",", TOutcome::kConvertError, 0.0},
    {"blank_inside", "1 000", ",", TOutcome::kConvertError, 0.0},
    {"two_separators", "1,5,5", ",", TOutcome::kConvertError, 0.0},
    {"blank_after_exponent_letter", "1e 5", ",", TOutcome::kConvertError, 0.0},
    {"tab_before", "\t1", ",", TOutcome::kConvertError, 0.0},
    {"tab_after", "1\t", ",", TOutcome::kConvertError, 0.0},
    {"exponent_digit_left_unread", "1e5000", ",", TOutcome::kConvertError, 0.0},
    {"point_when_separator_comma", "1.5", ",", TOutcome::kConvertError, 0.0},
    {"comma_when_separator_point", "1,5", ".", TOutcome::kConvertError, 0.0},
    {"default_step_under_point", "0,007", ".", TOutcome::kConvertError, 0.0},
    {"two_signs", "+-1", ",", TOutcome::kConvertError, 0.0},
    {"sign_after_blank_after_sign", "- 1", ",", TOutcome::kConvertError, 0.0},
    {"letters", "abc", ",", TOutcome::kConvertError, 0.0},
    {"infinity_word", "INF", ",", TOutcome::kConvertError, 0.0},
    {"nan_word", "NAN", ",", TOutcome::kConvertError, 0.0},
    {"hex", "0x10", ",", TOutcome::kConvertError, 0.0},
    {"beyond_extended_range", "2e4932", ",", TOutcome::kConvertError, 0.0},
    {"exponent_beyond_extended_range", "1e4999", ",", TOutcome::kConvertError, 0.0},
    {"first_byte_of_multibyte_separator", "2\xD9", "\u066B", TOutcome::kConvertError, 0.0},
    {"mantissa_beyond_extended_range", Repeat('9', 100000), ",", TOutcome::kConvertError, 0.0},
    {"nul_inside", std::string("1\0", 2), ",", TOutcome::kConvertError, 0.0},
};

class ParseRealTable : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseRealTable, ConvertsOrFailsAsTheGrammarSays) {
    const TParseCase& row = GetParam();
    switch (row.outcome) {
        case TOutcome::kValue: {
            const double got = ConvertReal(row.text, row.separator);
            EXPECT_EQ(Bits(got), Bits(row.want)) << got << " vs " << row.want;
            break;
        }
        case TOutcome::kOverflowOnStore: {
            const TExtended value = ParseReal(row.text, row.separator);
            EXPECT_TRUE(value.IsFinite());
            EXPECT_THROW(ConvertReal(row.text, row.separator), EOverflow);
            break;
        }
        case TOutcome::kConvertError:
            try {
                ParseReal(row.text, row.separator);
                ADD_FAILURE() << "no failure";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), "'" + row.text + "' is not a valid floating point value");
            }
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParseRealTable, testing::ValuesIn(kParseCases),
                         vitrell_test::TRowName());

// A long text whose mantissa or power of ten leaves the extended range on
// the way, although its value is inside it, was read as 0 when the divisor
// overflowed and was invalid when the mantissa did: it is read by its exact
// decimal value, rounded once. Each row gives the extended value's bits
// (sign and exponent, significand), as the C library's exact reading gives
// them (checked below where long double is the extended format). A text
// whose mantissa and power stay in range keeps the step-by-step reading, a
// few units off the exact value with thousands of digits.
struct TLongTextCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    std::string text;  // separator ","
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool invalid = false;
    bool stepwise = false;
};

std::string Zeros(std::size_t n) {
    return Repeat('0', n);
}

// 2^-64, exactly: 1 + this is the midpoint between 1 and the next extended value.
const std::string kTwoToMinus64 =
    "0000000000000000000542101086242752217003726400434970855712890625";

const TLongTextCase kLongTextCases[] = {
    // 0,1 and n zeros: with 4,931 the divisor 10^4932 is still in range.
    {"tenth_then_4931_zeros_read_step_by_step", "0,1" + Zeros(4931), 0x3FFB, 0xCCCCCCCCCCCCCCF8U,
     false, true},
    {"tenth_then_4932_zeros_read_as_zero", "0,1" + Zeros(4932), 0x3FFB, 0xCCCCCCCCCCCCCCCDU},
    {"tenth_then_4933_zeros_was_invalid", "0,1" + Zeros(4933), 0x3FFB, 0xCCCCCCCCCCCCCCCDU},
    {"tenth_then_100000_zeros", "-0,1" + Zeros(100000), 0xBFFB, 0xCCCCCCCCCCCCCCCDU},
    {"whole_digits_then_fraction_zeros", "12345," + Zeros(6000), 0x400C, 0xC0E4000000000000U},
    // Leading zeros push the value into the subnormals: 10^-4941 and 10^-4950.
    {"leading_zeros_to_a_subnormal", "0," + Zeros(4940) + "1", 0x0000, 0xA383F4A3U},
    {"leading_zeros_to_the_least_subnormals", "0," + Zeros(4949) + "1", 0x0000, 0x3U},
    {"leading_zeros_below_half_the_least_subnormal", "0," + Zeros(4951) + "1", 0x0000, 0x0U},
    // Long mantissas rounding at the midpoint after 1: to even, or up when
    // anything follows, however far.
    {"midpoint_after_one_to_even", "1," + kTwoToMinus64 + Zeros(5000), 0x3FFF, 0x8000000000000000U},
    {"just_above_the_midpoint_after_one", "1," + kTwoToMinus64 + Zeros(20000) + "1", 0x3FFF,
     0x8000000000000001U},
    {"just_below_the_midpoint_after_one",
     "1,0000000000000000000542101086242752217003726400434970855712890624" + Repeat('9', 20000),
     0x3FFF, 0x8000000000000000U},
    // The edges of the range, read with digits beyond the mantissa's range.
    {"largest_extended_value", "1,18973149535723176502" + Zeros(5000) + "e4932", 0x7FFE,
     0xFFFFFFFFFFFFFFFFU},
    {"beyond_the_largest_extended_value", "1,1897314953572317651" + Zeros(5000) + "e4932", 0, 0,
     true},
    {"digits_beyond_the_range_with_a_positive_exponent", Repeat('1', 5000) + "e1", 0, 0, true},
    {"least_normal", "3,36210314311209350626" + Zeros(5000) + "e-4932", 0x0001,
     0x8000000000000000U},
    {"least_subnormal", "3,6451995318824746025" + Zeros(5000) + "e-4951", 0x0000, 0x1U},
    {"negative_exponent_at_its_cap", "1" + Zeros(5000) + "e-499", 0x7A66, 0xFFB552167FE1E584U},
};

class ParseLongText : public testing::TestWithParam<TLongTextCase> {};

TEST_P(ParseLongText, ReadsTheExactValueNeverZeroForNothing) {
    const TLongTextCase& row = GetParam();
    if (row.invalid) {
        EXPECT_THROW(ParseReal(row.text, ","), EConvertError);
        return;
    }
    const TExtended value = ParseReal(row.text, ",");
    EXPECT_EQ(value.SignExponent(), row.signExponent) << std::hex << value.SignExponent();
    EXPECT_EQ(value.Significand(), row.significand) << std::hex << value.Significand();
}

#if LDBL_MANT_DIG == 64
// The C library's reading is exact for any length: an independent check of
// every row's bits.
TEST_P(ParseLongText, AgreesWithTheCLibrarysExactReading) {
    const TLongTextCase& row = GetParam();
    if (row.stepwise)
        GTEST_SKIP() << "read step by step";
    std::string text = row.text;
    std::replace(text.begin(), text.end(), ',', '.');
    const long double exact = std::strtold(text.c_str(), nullptr);
    if (row.invalid) {
        EXPECT_TRUE(std::isinf(exact));
        return;
    }
    const TExtended value = ParseReal(row.text, ",");
    long double got = 0.0L;
    const std::uint64_t significand = value.Significand();
    const std::uint16_t signExponent = value.SignExponent();
    std::memcpy(&got, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&got) + sizeof significand, &signExponent,
                sizeof signExponent);
    EXPECT_EQ(std::memcmp(&got, &exact, 10), 0) << got << " vs " << exact;
}
#endif

INSTANTIATE_TEST_SUITE_P(Rows, ParseLongText, testing::ValuesIn(kLongTextCases),
                         vitrell_test::TRowName());

TEST(ParseReal, MessageKeepsTheWholeTextWithItsBlanks) {
    try {
        ParseReal("  1 2 ", ",");
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'  1 2 ' is not a valid floating point value");
    }
    try {
        ParseReal("", ",");
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'' is not a valid floating point value");
    }
}

TEST(ParseReal, KeepsTheSixtyFourBitValueUntilStored) {
    // 2^53 + 1 is exact with a 64-bit significand and lost in a double.
    const TExtended value = ParseReal("9007199254740993", ".");
    EXPECT_TRUE(value > TExtended::FromDouble(9007199254740992.0));
    EXPECT_TRUE(value < TExtended::FromDouble(9007199254740994.0));
    // 10^500 is far beyond a double and well inside the extended range.
    EXPECT_TRUE(ParseReal("1e500", ",") > TExtended::FromDouble(DBL_MAX));
}

TEST(ParseReal, SignOfZeroFollowsTheText) {
    EXPECT_TRUE(ParseReal("-0,0", ",").SignBit());
    EXPECT_FALSE(ParseReal("0,0", ",").SignBit());
    EXPECT_TRUE(ParseReal("-1e-4999", ",").SignBit());
}

// Any text over the characters of the grammar either converts to a finite
// value or fails with EConvertError; nothing else leaves ParseReal.
TEST(ParseReal, ArbitraryTextsGiveAFiniteValueOrAConvertError) {
    const std::string alphabet = "0123456789,.eE+- \t9";
    std::uint64_t seed = 0x9E3779B97F4A7C15U;
    const auto next = [&seed] {
        seed ^= seed << 13U;
        seed ^= seed >> 7U;
        seed ^= seed << 17U;
        return seed;
    };
    int converted = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text(next() % 14, ' ');
        for (char& c : text)
            c = alphabet[next() % alphabet.size()];
        try {
            const TExtended value = ParseReal(text, ",");
            ASSERT_TRUE(value.IsFinite()) << "'" << text << "'";
            ++converted;
        } catch (const EConvertError& e) {
            ASSERT_EQ(e.Message(), "'" + text + "' is not a valid floating point value");
        }
    }
    EXPECT_GT(converted, 1000);
}

struct TStepCountCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    const char* text;
    const char* separator;
    bool invalidOp;
    std::int32_t want;
};

const TStepCountCase kStepCountCases[] = {
    {"plain", "1500", ",", false, 1500},
    {"fraction_truncated", "1500,9", ",", false, 1500},
    {"exponent", "1e3", ",", false, 1000},
    {"negative_fraction_to_zero", "-0,9", ",", false, 0},
    {"negative_truncated_toward_zero", "-1,5", ",", false, -1},
    {"point_separator", "2.99", ".", false, 2},
    {"wraps_two_to_32_plus_one", "4294967297", ",", false, 1},
    {"wraps_two_to_31", "2147483648", ",", false, -2147483647 - 1},
    {"wraps_two_to_32_minus_one", "4294967295", ",", false, -1},
    {"wraps_below_int32", "-2147483649", ",", false, 2147483647},
    // Truncation reads the 64-bit value: 2^63 - 1 is exact there, not in a double.
    {"largest_int64", "9223372036854775807", ",", false, -1},
    {"smallest_int64", "-9223372036854775808", ",", false, 0},
    // The mantissa rounds to 64 bits before the division: this lands on 2^63.
    {"rounds_up_to_two_to_63", "9223372036854775807,9", ",", true, 0},
    {"two_to_63", "9223372036854775808", ",", true, 0},
    {"below_int64", "-9223372036854775809", ",", true, 0},
    {"ten_to_19", "1e19", ",", true, 0},
    {"ten_to_500", "1e500", ",", true, 0},
};

class StepCountTable : public testing::TestWithParam<TStepCountCase> {};

TEST_P(StepCountTable, TruncatesToLow32Bits) {
    const TStepCountCase& row = GetParam();
    if (row.invalidOp) {
        try {
            ConvertStepCount(row.text, row.separator);
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message(), "Invalid floating point operation");
        }
    } else {
        EXPECT_EQ(ConvertStepCount(row.text, row.separator), row.want);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StepCountTable, testing::ValuesIn(kStepCountCases),
                         vitrell_test::TRowName());

TEST(StepCount, TextThatIsNotANumberIsAConvertError) {
    EXPECT_THROW(ConvertStepCount("15 00", ","), EConvertError);
    EXPECT_THROW(ConvertStepCount("1e5000", ","), EConvertError);
}

}  // namespace
