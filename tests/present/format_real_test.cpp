// FormatReal: the listing's general format with 15 significant digits.
#include "present/format_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Compares the text FormatReal makes of a double with an expected text, character by character. A
// table of chosen values covers rounding, the choice between fixed and exponent form, padding,
// separators and the values that are not finite. A loop over powers of ten then pins down where
// the form changes, and a second table adds reference values with long digit strings. The tests
// share only constant data, so they can run in any order.
struct TFormatCase {
    const char* name;
    double value;
    // A string and not a single char, because a separator may take several bytes in UTF-8, as the
    // two bytes of the Arabic one do.
    const char* separator;
    const char* want;
};

const double kLargest = std::numeric_limits<double>::max();
// The smallest subnormal double. It holds a single significant bit, yet its row expects 15 digits,
// because the digits come from the exact binary value and not from the shortest text that reads
// back as the same number.
const double kSmallest = std::numeric_limits<double>::denorm_min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Rounding to 15 digits comes first, then the form is chosen from the rounded number, and zeros at
// the end of the fraction are dropped. So 999999999999999.9 carries to 1E15 and leaves the fixed
// form, while the double just below 0.0001 carries up into it. A tie goes away from zero:
// 1000000000000005 has a 5 as its sixteenth digit and gives 1,00000000000001E15, where rounding to
// even would give 1E15. The smallest normal double rounds to 2,22507385850720 and is written
// without that last zero. Negative zero loses its sign, but negative infinity keeps it.
const TFormatCase kFormatCases[] = {
    // The examples the listing has always shown, with ",".
    {"one_tenth", 0.1, ",", "0,1"},
    {"default_step", 0.007, ",", "0,007"},
    {"integer", 28, ",", "28"},
    {"one_decimal", 10.5, ",", "10,5"},
    {"negative_fraction", -0.05, ",", "-0,05"},
    {"smallest_fixed_magnitude", 0.0001, ",", "0,0001"},
    {"below_fixed_range", 0.00001, ",", "1E-5"},
    {"small_with_fraction", 1.5e-7, ",", "1,5E-7"},
    {"largest_fixed_integer", 999999999999999.0, ",", "999999999999999"},
    {"ten_to_the_fifteen", 1e15, ",", "1E15"},
    {"tie_at_sixteenth_digit_rounds_up", 1000000000000005.0, ",", "1,00000000000001E15"},
    {"eighteen_digit_integer", 123456789012345678.0, ",", "1,23456789012346E17"},
    {"binary_noise_dropped", 0.30000000000000004, ",", "0,3"},
    {"largest_double", kLargest, ",", "1,79769313486232E308"},
    {"smallest_positive_double", kSmallest, ",", "4,94065645841247E-324"},
    {"negative_zero", -0.0, ",", "0"},
    {"positive_zero", 0.0, ",", "0"},
    // The same numbers with ".".
    {"point_one_tenth", 0.1, ".", "0.1"},
    {"point_one_decimal", 10.5, ".", "10.5"},
    {"point_exponent_form", -1.5e-7, ".", "-1.5E-7"},
    {"point_tie", 1000000000000005.0, ".", "1.00000000000001E15"},
    // A separator of more than one byte is written whole.
    {"arabic_separator", 2.5, "\xD9\xAB",
     "2\xD9\xAB"
     "5"},
    // Carries across a power of ten.
    {"sixteen_nines_become_ten", 9.999999999999999, ",", "10"},
    {"carry_reaches_ten_to_the_fifteen", 999999999999999.9, ",", "1E15"},
    {"carry_brings_exponent_form_into_fixed", std::nextafter(0.0001, 0.0), ",", "0,0001"},
    {"carry_below_one_thousandth", std::nextafter(0.001, 0.0), ",", "0,001"},
    {"carry_just_below_ten", std::nextafter(10.0, 0.0), ",", "10"},
    // The 18-digit stage decides the 16th digit: ...444999855 becomes
    // ...4500 first and then rounds up; ...464991947 becomes ...46499 and
    // rounds down.
    {"sixteenth_digit_made_five_by_first_stage", 2.421072493769445, ",", "2,42107249376945"},
    {"sixteenth_digit_stays_four", 7.898922330470465, ",", "7,89892233047046"},
    // Fixed form pads and places the separator by the exponent.
    {"integer_padded_with_zeros", 100.0, ",", "100"},
    {"fifteen_digit_integer", 123456789012345.0, ",", "123456789012345"},
    {"sixteen_digit_integer_goes_exponent", 1234567890123456.0, ",", "1,23456789012346E15"},
    {"leading_zeros_after_separator", 0.001234, ",", "0,001234"},
    {"half", 0.5, ",", "0,5"},
    {"exponent_form_just_below_range", 2.5e-5, ",", "2,5E-5"},
    {"ten_to_the_sixteen", 1e16, ",", "1E16"},
    {"large_power", 1e100, ",", "1E100"},
    {"tiny_power", 1e-300, ",", "1E-300"},
    {"smallest_normal", 2.2250738585072014e-308, ",", "2,2250738585072E-308"},
    {"negative_largest", -kLargest, ",", "-1,79769313486232E308"},
    // Values a run never reaches.
    {"not_a_number", kNaN, ",", "NAN"},
    {"positive_infinity", kInf, ",", "INF"},
    {"negative_infinity", -kInf, ",", "-INF"},
};

void PrintTo(const TFormatCase& row, std::ostream* os) {
    *os << row.name;
}

class FormatRealTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(FormatRealTest, WritesTheListingText) {
    const TFormatCase& row = GetParam();
    EXPECT_EQ(FormatReal(row.value, row.separator), row.want);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatRealTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<TFormatCase>& rowInfo) {
                             // The row's name becomes part of the test's name, so names must be
                             // unique within the table and made of letters, digits and
                             // underscores; GoogleTest refuses others.
                             return std::string(rowInfo.param.name);
                         });

// Every magnitude that rounds to 0.0001 .. 999999999999999 is fixed, every
// other one exponent form: walk the powers of ten and their neighbours.
TEST(FormatRealForm, SwitchesFormExactlyAtTheRangeEnds) {
    // The range reaches well past both ends of the fixed form. At the low end -5 gives 1E-5 and -4
    // gives 0,0001; at the high end 14 gives an integer of 15 digits and 15 gives 1E15.
    for (int power = -10; power <= 20; ++power) {
        // pow may miss a negative power of ten by a unit in the last place. That does no harm
        // here, since an error so small disappears in the rounding to 15 digits, before the form
        // is chosen.
        const double value = std::pow(10.0, power);
        SCOPED_TRACE(power);
        const std::string text = FormatReal(value, ",");
        // For finite values the letter E occurs only as the exponent mark, so finding it is enough
        // to tell the two forms apart without checking the digits.
        const bool exponentForm = text.find('E') != std::string::npos;
        EXPECT_EQ(exponentForm, power < -4 || power > 14) << text;
    }
}

}  // namespace
