// FormatReal: the listing's general format with 15 significant digits.
#include "present/listing/format_real.h"
#include "tests/support/rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using vitrell_test::PrintTo;

// One number, the separator to write it with, and the exact text expected.
struct TFormatCase {
    const char* name;
    double value;
    // A string and not a char, because a separator may take several bytes, as the Arabic one does
    // in UTF-8.
    const char* separator;
    // Exponents are written with a capital E, no plus sign and no padding: 1E15 and 1E-5, not
    // 1e+15 or 1E-05.
    const char* want;
};

// Its digits go on as 1.797693134862315708..., so rounding to fifteen gives ...232. Reading that
// text back would overflow, as it lies above the largest double.
const double kLargest = std::numeric_limits<double>::max();
// A subnormal with a single significant bit. Its text still carries fifteen digits of the exact
// binary value, 4.940656458412465...E-324, the last one rounded up from 6 to 7.
const double kSmallest = std::numeric_limits<double>::denorm_min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The sign is kept for infinity, while negative zero loses its sign.
const double kInf = std::numeric_limits<double>::infinity();

// Rounding goes in two stages, to 18 significant digits and then to 15, with halves away from
// zero: 1000000000000005 becomes 1,00000000000001E15, where rounding halves to even would leave
// 1E15. The form is chosen after rounding, so the double just below 0.0001 still reads 0,0001 and
// 999999999999999.9 turns into 1E15. Trailing zeros after the separator are dropped, and the
// separator with them when no decimals remain.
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

// Makes a separate test of each row, so a failure names its row and the others still run.
class FormatRealTest : public testing::TestWithParam<TFormatCase> {};

TEST_P(FormatRealTest, WritesTheListingText) {
    const TFormatCase& row = GetParam();
    EXPECT_EQ(FormatReal(row.value, row.separator), row.want);
}

// The row's own name replaces GoogleTest's running number, so it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FormatRealTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<TFormatCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// Every magnitude that rounds to 0.0001 .. 999999999999999 is fixed, every
// other one exponent form: walk the powers of ten and their neighbours.
TEST(FormatRealForm, SwitchesFormExactlyAtTheRangeEnds) {
    // Reaches several powers past both ends of the fixed form, which are -4 and 14.
    for (int power = -10; power <= 20; ++power) {
        // pow may land a unit in the last place away from the exact power; rounding to fifteen
        // digits hides that, so the form does not depend on the library's precision.
        const double value = std::pow(10.0, power);
        SCOPED_TRACE(power);
        const std::string text = FormatReal(value, ",");
        // Fixed texts hold only digits, a sign and the separator, so a capital E is enough to tell
        // the forms apart.
        const bool exponentForm = text.find('E') != std::string::npos;
        // At the ends, -5 gives 1E-5 and -4 gives 0,0001, while 14 gives 100000000000000 and 15
        // gives 1E15.
        EXPECT_EQ(exponentForm, power < -4 || power > 14) << text;
    }
}

// Values drawn at random over the whole double range and over the fixed
// range, and values whose digits 16 to 18 read 499 followed by 5 or more, with
// their texts worked out independently in exact decimal arithmetic.
struct TReferenceCase {
    // Written with enough digits to pick out one double; a shortened literal could name a
    // neighbour whose text differs.
    double value;
    // Uses a comma throughout, as the test below passes no other separator.
    const char* want;
};

// The expected texts must not be regenerated with FormatReal, or the table would only compare the
// function with itself. In 485.2232312402395 the sixteenth digit lifts ...239 to ...240, and the
// final zero is dropped, leaving 485,22323124024. In 523006131602827.6 all fifteen digits stand
// before the separator, so the fraction only rounds the integer up and no separator is written.
// With sixteen digits before the point, -4497562692227844 goes to exponent form instead.
const TReferenceCase kReferenceCases[] = {
    {2.2937127746096077e-160, "2,29371277460961E-160"},
    {1.6253549468006836e+22, "1,62535494680068E22"},
    {-2.3261907826165172e-278, "-2,32619078261652E-278"},
    {2.3464042297123577e+98, "2,34640422971236E98"},
    {-2.786803526256751e-142, "-2,78680352625675E-142"},
    {1.1091950169514133e-143, "1,10919501695141E-143"},
    {6.523683282448052e-24, "6,52368328244805E-24"},
    {4.018084903109586e-227, "4,01808490310959E-227"},
    {48407823938.04019, "48407823938,0402"},
    {-1.8357337000140835e-263, "-1,83573370001408E-263"},
    {7.776868610170503e-253, "7,7768686101705E-253"},
    {-1.1041647048797628e-45, "-1,10416470487976E-45"},
    {-2.657103445687702e+20, "-2,6571034456877E20"},
    {-1.5330828287538358e-117, "-1,53308282875384E-117"},
    {-1.174595630089474e-205, "-1,17459563008947E-205"},
    {-10.580053752599058, "-10,5800537525991"},
    {-4.1884544398212546e+54, "-4,18845443982125E54"},
    {-6.830002859302e-227, "-6,830002859302E-227"},
    {2.441897419230751e-125, "2,44189741923075E-125"},
    {6.351274302421546e+97, "6,35127430242155E97"},
    {5.00124610861978e+41, "5,00124610861978E41"},
    {-1.9424619490842212e-276, "-1,94246194908422E-276"},
    {-6.358083175202119e-67, "-6,35808317520212E-67"},
    {-1.7923109571000195e-217, "-1,79231095710002E-217"},
    {31907523.06941728, "31907523,0694173"},
    {2.6799239521225272e+261, "2,67992395212253E261"},
    {-1.1172614347844761e-85, "-1,11726143478448E-85"},
    {-7.379855274597562e-215, "-7,37985527459756E-215"},
    {4.621342765308829e+239, "4,62134276530883E239"},
    {-2.5532057909207438e+166, "-2,55320579092074E166"},
    {-1.1513662669065552e+60, "-1,15136626690656E60"},
    {-8.238138227473191e+279, "-8,23813822747319E279"},
    {-7.754797061223092e+247, "-7,75479706122309E247"},
    {-1.3996671380334435e-263, "-1,39966713803344E-263"},
    {-5.292399825023415e-132, "-5,29239982502342E-132"},
    {1.6289064968230576e-77, "1,62890649682306E-77"},
    {4.46694066853602e-212, "4,46694066853602E-212"},
    {6.971900972793002e+300, "6,971900972793E300"},
    {1.5129262397827062e-169, "1,51292623978271E-169"},
    {5.405860671114626e+286, "5,40586067111463E286"},
    {7.144646461454469e-05, "7,14464646145447E-5"},
    {-0.00023667646426062046, "-0,00023667646426062"},
    {0.009506553958657021, "0,00950655395865702"},
    {0.09501457492771, "0,09501457492771"},
    {-0.5413724322091421, "-0,541372432209142"},
    {-9.512290045293168, "-9,51229004529317"},
    {-12.981107520027816, "-12,9811075200278"},
    {219.2109397068309, "219,210939706831"},
    {-8273.85482691973, "-8273,85482691973"},
    {-35024.384600560836, "-35024,3846005608"},
    {354048.5070815654, "354048,507081565"},
    {-3766683.048301451, "-3766683,04830145"},
    {-97442450.02879533, "-97442450,0287953"},
    {-225873364.55504695, "-225873364,555047"},
    {4907619612.314942, "4907619612,31494"},
    {-98528683079.79205, "-98528683079,7921"},
    {-637160232705.6917, "-637160232705,692"},
    {6857679221232.33, "6857679221232,33"},
    {29469914460973.934, "29469914460973,9"},
    {523006131602827.6, "523006131602828"},
    {-4497562692227844.0, "-4,49756269222784E15"},
    {7.267883383914715e+16, "7,26788338391472E16"},
    {922.3253782539025, "922,325378253903"},
    {485.2232312402395, "485,22323124024"},
    {932.0688385997355, "932,068838599736"},
    {603.1555949820455, "603,155594982046"},
    {355.7186379432585, "355,718637943259"},
    {406.9121950185625, "406,912195018563"},
    {376.4665583941715, "376,466558394172"},
    {933.2774403153295, "933,27744031533"},
};

TEST(FormatRealReference, AgreesWithExactDecimalArithmetic) {
    // All rows share one test here, as they have no names of their own.
    for (const TReferenceCase& row : kReferenceCases) {
        // The trace puts the expected text into the failure message and so identifies the row.
        SCOPED_TRACE(row.want);
        // EXPECT lets the loop go on, so one run reports every row that differs.
        EXPECT_EQ(FormatReal(row.value, ","), row.want);
    }
}

}  // namespace
