// The soft-float extended real on cases worked out by hand, so that it is
// checked on machines without the x87 unit too: ties at the 64-bit and at
// the subnormal rounding points, the edges of the exponent range, the
// conversions at the edges of the double and int64 ranges, and the failures.
#include "core/extended_soft.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "core/exceptions.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using T = TSoftExtended;

// Read as a significand it is exactly 1.0, so X(e, kOne) is the power of two 2^(e - 16383) for
// exponent fields 1 to 0x7FFE: 0x3FFE gives 0.5 and 0x403E gives 2^63.
constexpr std::uint64_t kOne = 0x8000000000000000u;  // integer bit alone

// Takes the encoding itself: bit 15 of signExponent is the sign, the low 15 bits are the exponent
// plus 16383. Operands must have the integer bit set when the exponent field is not 0 and clear
// when it is 0; every row keeps to that.
T X(std::uint16_t signExponent, std::uint64_t significand) {
    return T::FromBits(signExponent, significand);
}

// All 64 significand bits are set under the highest finite exponent field, so any rounding up from
// here carries into infinity.
const T kLargest = X(0x7FFE, 0xFFFFFFFFFFFFFFFF);
// This is 2^-16382. Subnormals have the same last place, 2^-16445, so 0x7FFFFFFFFFFFFFFF plus 1
// runs straight into this value; a result that rounds up into the integer bit must also get
// exponent field 1.
const T kLeastNormal = X(0x0001, kOne);
const T kInfinity = X(0x7FFF, kOne);
// Bit 62 makes it quiet. The payload 0x123 tells it apart from the default NaN, whose significand
// is 0xC000000000000000, so a row can see whether an operand's NaN was kept or replaced.
const T kQuietNaN = X(0x7FFF, 0xC000000000000123);
const T kHalf = X(0x3FFE, kOne);
// Also the least positive value that an int64 cannot hold, which the truncation rows use.
const T kTwoTo63 = X(0x403E, kOne);

// Conversions are constant expressions, as with the x87 class.
static_assert(T::FromInt(1).SignExponent() == 0x3FFF && T::FromInt(1).Significand() == kOne);
// -0.75 is -1.5 * 2^-1: the exponent field is 16383 - 1 = 0x3FFE, the sign bit makes it 0xBFFE,
// and 1.5 has the top two significand bits set. A wrong conversion here stops the build.
static_assert(T::FromDouble(-0.75).SignExponent() == 0xBFFE &&
              T::FromDouble(-0.75).Significand() == 0xC000000000000000);

// The result is computed while the table is initialised, not inside a test. An operation that
// throws would end the program before any test ran, so failing divisions have a table of their own
// that keeps the operands.
struct TArithmeticCase {
    const char* name;
    T result;
    std::uint16_t signExponent;
    std::uint64_t significand;
};
// The differences from 2^64 are the subtle rows: just below 2^64 the last place is 1, half of what
// it is above. 2^64 - 0.25 rounds up to 2^64; 2^64 - 0.5 ties between the odd 2^64 - 1 and the
// even 2^64 and takes the latter; 2^64 - 0.75 rounds to 2^64 - 1. For NaNs, an invalid operation
// gives the negative default one, a signalling operand gains bit 62, and of two NaNs the larger
// significand wins, then the positive sign.
const TArithmeticCase kArithmeticCases[] = {
    {"one_plus_one", T::FromInt(1) + T::FromInt(1), 0x4000, kOne},
    // At 2^63 the unit in the last place is 1.
    {"tie_rounds_down_to_even", kTwoTo63 + kHalf, 0x403E, kOne},
    {"tie_rounds_up_to_even", X(0x403E, kOne | 1) + kHalf, 0x403E, kOne | 2},
    {"sticky_bit_past_the_tie_rounds_up", kTwoTo63 + X(0x3FFE, kOne | 1), 0x403E, kOne | 1},
    {"difference_rounds_up_across_a_power_of_two", X(0x403F, kOne) - X(0x3FFD, kOne), 0x403F, kOne},
    {"difference_tie_goes_to_the_power_of_two", X(0x403F, kOne) - kHalf, 0x403F, kOne},
    {"difference_below_the_tie_stays_below", X(0x403F, kOne) - X(0x3FFE, 0xC000000000000000),
     0x403E, 0xFFFFFFFFFFFFFFFF},
    {"far_smaller_addend_only_sets_sticky", T::FromInt(1) + X(0x0000, 1), 0x3FFF, kOne},
    {"x_minus_x_is_positive_zero", T::FromDouble(-3.5) - T::FromDouble(-3.5), 0x0000, 0},
    {"negative_zero_plus_negative_zero", T::FromDouble(-0.0) + T::FromDouble(-0.0), 0x8000, 0},
    {"negative_zero_minus_positive_zero", T::FromDouble(-0.0) - T::FromDouble(0.0), 0x8000, 0},
    {"positive_zero_plus_negative_zero", T::FromDouble(0.0) + T::FromDouble(-0.0), 0x0000, 0},
    {"zero_minus_subnormal_is_exact", T::FromInt(0) - X(0x0000, 5), 0x8000, 5},
    {"sum_beyond_largest_is_infinity", kLargest + kLargest, 0x7FFF, kOne},
    // The largest significand is odd, so half its ulp rounds up, past the range.
    {"largest_plus_half_ulp_ties_to_infinity", kLargest + X(0x7FBE, kOne), 0x7FFF, kOne},
    {"largest_plus_less_than_half_ulp_stays", kLargest + X(0x7FBD, 0xFFFFFFFFFFFFFFFF), 0x7FFE,
     0xFFFFFFFFFFFFFFFF},
    {"product_beyond_largest_is_negative_infinity", kLargest* T::FromInt(-2), 0xFFFF, kOne},
    {"least_normal_halved_is_subnormal", kLeastNormal* kHalf, 0x0000, 0x4000000000000000},
    {"least_subnormal_halved_ties_to_zero", X(0x0000, 1) * kHalf, 0x0000, 0},
    {"three_half_subnormals_tie_to_two", X(0x0000, 3) * kHalf, 0x0000, 2},
    {"subnormal_tie_rounds_up_to_least_normal", X(0x0001, 0xFFFFFFFFFFFFFFFF) * kHalf, 0x0001,
     kOne},
    {"subnormals_add_up_to_least_normal", X(0x0000, 0x7FFFFFFFFFFFFFFF) + X(0x0000, 1), 0x0001,
     kOne},
    {"subnormal_times_large_is_normal", X(0x0000, 1) * X(0x7FFE, kOne), 0x3FC1, kOne},
    {"product_of_zero_and_negative_is_negative_zero", T::FromInt(0) * T::FromInt(-5), 0x8000, 0},
    {"one_third", T::FromInt(1) / T::FromInt(3), 0x3FFD, 0xAAAAAAAAAAAAAAAB},
    {"two_thirds", T::FromInt(2) / T::FromInt(3), 0x3FFE, 0xAAAAAAAAAAAAAAAB},
    {"minus_ten_over_seven", T::FromInt(-10) / T::FromInt(7), 0xBFFF, 0xB6DB6DB6DB6DB6DB},
    {"quotient_beyond_largest_is_infinity", kLargest / kHalf, 0x7FFF, kOne},
    {"quotient_below_half_least_subnormal_is_zero", X(0x8000, 1) / T::FromInt(4), 0x8000, 0},
    {"quotient_tie_in_subnormals_rounds_to_even", X(0x0000, 5) / T::FromInt(2), 0x0000, 2},
    {"finite_over_infinity_is_zero", T::FromInt(-1) / kInfinity, 0x8000, 0},
    {"infinity_minus_infinity_is_the_default_nan", kInfinity - kInfinity, 0xFFFF,
     0xC000000000000000},
    {"infinity_times_zero_is_the_default_nan", kInfinity* T::FromInt(0), 0xFFFF,
     0xC000000000000000},
    {"nan_operand_comes_through", T::FromInt(1) - kQuietNaN, 0x7FFF, 0xC000000000000123},
    {"signalling_nan_comes_through_quiet", X(0x7FFF, kOne | 7) * T::FromInt(2), 0x7FFF,
     0xC000000000000007},
    {"larger_nan_significand_wins", X(0xFFFF, 0xC000000000000999) + kQuietNaN, 0xFFFF,
     0xC000000000000999},
    {"positive_nan_wins_between_equal_significands", X(0xFFFF, 0xC000000000000123) * kQuietNaN,
     0x7FFF, 0xC000000000000123},
    {"negation_flips_the_sign_of_zero", -T::FromInt(0), 0x8000, 0},
    {"from_int_least", T::FromInt(std::numeric_limits<std::int64_t>::min()), 0xC03E, kOne},
    {"from_int_largest", T::FromInt(std::numeric_limits<std::int64_t>::max()), 0x403D,
     0xFFFFFFFFFFFFFFFE},
    {"from_double_least_subnormal", T::FromDouble(std::numeric_limits<double>::denorm_min()),
     0x3BCD, kOne},
    {"from_double_largest", T::FromDouble(std::numeric_limits<double>::max()), 0x43FE,
     0xFFFFFFFFFFFFF800},
    {"from_double_signalling_nan_is_quiet",
     T::FromDouble(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001})), 0x7FFF,
     0xC000000000000800},
    {"from_double_negative_infinity", T::FromDouble(-std::numeric_limits<double>::infinity()),
     0xFFFF, kOne},
};

class TSoftArithmeticTest : public ::testing::TestWithParam<TArithmeticCase> {};

TEST_P(TSoftArithmeticTest, GivesTheBitsWorkedOutByHand) {
    const TArithmeticCase& row = GetParam();
    // The raw fields are compared because operator== could not do it: it takes -0 and +0 as equal
    // and a NaN as unequal to itself.
    EXPECT_EQ(row.result.SignExponent(), row.signExponent);
    EXPECT_EQ(row.result.Significand(), row.significand);
}

INSTANTIATE_TEST_SUITE_P(Operations, TSoftArithmeticTest, ::testing::ValuesIn(kArithmeticCases),
                         vitrell_test::TRowName());

// What a conversion or a division gave: a value's bits or a failure message.
struct TConversionCase {
    const char* name;
    T value;
    // Raw bits let one row type serve both conversions, and they keep a double's -0
    // (0x8000000000000000) distinct from +0.
    std::uint64_t wantBits;  // of the double or of the int64
    // Null means that the conversion must succeed. Otherwise this is the whole expected message
    // and wantBits is not looked at; such rows put 0 there.
    const char* wantFailure;
};
// Runs one row. The callable converts the value and returns the result as 64 bits, so that both
// tables share the handling of success and failure.
template <class F>
void ExpectOutcome(const TConversionCase& row, F convert) {
    if (row.wantFailure == nullptr) {
        // No try is needed here: an unexpected exception leaves the function and GoogleTest
        // reports it as a failure of this row.
        EXPECT_EQ(convert(row.value), row.wantBits);
        return;
    }
    try {
        const std::uint64_t bits = convert(row.value);
        ADD_FAILURE() << "no failure, got bits " << std::hex << bits;
    } catch (const Exception& e) {
        // Only the message is checked, not which kind of exception carried it.
        EXPECT_EQ(e.Message(), row.wantFailure);
    }
}

const char* const kOverflow = "Floating point overflow";
const char* const kInvalid = "Invalid floating point operation";
const char* const kZeroDivide = "Floating point division by zero";

// A double keeps 53 of the 64 significand bits, so in the normal range the low 11 bits decide:
// 0x400 is a tie and 0x800 is one last place. 0x...0C00 is one and a half places and ties up to
// the even 2. The least subnormal, 2^-1074, has exponent field 16383 - 1074 = 0x3BCD, hence 0x3BCC
// is half of it. Infinity and NaN fail as overflow instead of becoming a double.
const TConversionCase kToDoubleCases[] = {
    {"tie_rounds_down_to_even", X(0x3FFF, 0x8000000000000400), 0x3FF0000000000000, nullptr},
    {"tie_rounds_up_to_even", X(0x3FFF, 0x8000000000000C00), 0x3FF0000000000002, nullptr},
    {"past_the_tie_rounds_up", X(0x3FFF, 0x8000000000000401), 0x3FF0000000000001, nullptr},
    {"negative_keeps_its_sign", X(0xBFFF, 0xFFFFFFFFFFFFFC00), 0xC000000000000000, nullptr},
    {"negative_zero", X(0x8000, 0), 0x8000000000000000, nullptr},
    {"below_the_tie_under_the_largest_double", X(0x43FE, 0xFFFFFFFFFFFFFBFF), 0x7FEFFFFFFFFFFFFF,
     nullptr},
    {"tie_above_the_largest_double_overflows", X(0x43FE, 0xFFFFFFFFFFFFFC00), 0, kOverflow},
    {"two_to_the_1024_overflows", X(0x43FF, kOne), 0, kOverflow},
    {"negative_beyond_the_range_overflows", X(0xC3FF, kOne), 0, kOverflow},
    {"infinity_overflows", kInfinity, 0, kOverflow},
    {"nan_overflows", kQuietNaN, 0, kOverflow},
    {"least_normal_double", X(0x3C01, kOne), 0x0010000000000000, nullptr},
    // Below 2^-1022 the value is rounded once, at the subnormal's last place.
    {"subnormal_tie_rounds_up_to_least_normal", X(0x3C00, 0xFFFFFFFFFFFFF800), 0x0010000000000000,
     nullptr},
    {"one_and_a_half_least_subnormals_tie_to_two", X(0x3BCD, 0xC000000000000000), 2, nullptr},
    {"two_and_a_half_least_subnormals_tie_to_two", X(0x3BCE, 0xA000000000000000), 2, nullptr},
    {"half_the_least_subnormal_ties_to_zero", X(0x3BCC, kOne), 0, nullptr},
    {"negative_half_least_subnormal_is_negative_zero", X(0xBBCC, kOne), 0x8000000000000000,
     nullptr},
    {"just_past_half_the_least_subnormal", X(0x3BCC, kOne | 1), 1, nullptr},
    {"quarter_least_subnormal_is_zero", X(0x3BCB, 0xFFFFFFFFFFFFFFFF), 0, nullptr},
    {"extended_subnormal_is_zero", X(0x0000, 1), 0, nullptr},
};

class TSoftToDoubleTest : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(TSoftToDoubleTest, RoundsOnceOrOverflows) {
    // Rounding first to 53 bits and then to the subnormal's place would fail the row just past
    // half the least subnormal: the first step drops the last bit, leaving a tie that goes to 0
    // instead of 1.
    ExpectOutcome(GetParam(), [](T v) { return std::bit_cast<std::uint64_t>(v.ToDouble()); });
}

INSTANTIATE_TEST_SUITE_P(Conversions, TSoftToDoubleTest, ::testing::ValuesIn(kToDoubleCases),
                         vitrell_test::TRowName());

// The conversion is modulo 2^64 and loses nothing: -2 becomes 0xFFFFFFFFFFFFFFFE, so equal bits
// mean equal integers.
constexpr std::uint64_t Int(std::int64_t v) {
    return static_cast<std::uint64_t>(v);
}

// The range is lopsided: -2^63 fits, 2^63 does not. With exponent field 0x403D the last bit is
// worth 0.5, so 2^63 - 1 ends in 0xE and kOne | 1 is 2^62 + 0.5, which truncates to 2^62. With
// 0xC03E it is worth 1, so kOne | 1 is -(2^63 + 1), the first integer too low.
const TConversionCase kTruncCases[] = {
    {"minus_two_to_the_63_fits", X(0xC03E, kOne), Int(std::numeric_limits<std::int64_t>::min()),
     nullptr},
    {"largest_int64_fits", X(0x403D, 0xFFFFFFFFFFFFFFFE),
     Int(std::numeric_limits<std::int64_t>::max()), nullptr},
    {"two_to_the_63_fails", kTwoTo63, 0, kInvalid},
    {"one_below_minus_two_to_the_63_fails", X(0xC03E, kOne | 1), 0, kInvalid},
    {"negative_fraction_truncates_toward_zero", T::FromDouble(-2.75), Int(-2), nullptr},
    {"half_truncates_to_zero", kHalf, 0, nullptr},
    {"fraction_above_two_to_the_62", X(0x403D, kOne | 1), Int(std::int64_t{1} << 62), nullptr},
    {"negative_subnormal_is_zero", X(0x8000, 1), 0, nullptr},
    {"infinity_fails", -kInfinity, 0, kInvalid},
    {"nan_fails", kQuietNaN, 0, kInvalid},
};

class TSoftTruncTest : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(TSoftTruncTest, TruncatesTowardZeroWithinInt64) {
    ExpectOutcome(GetParam(), [](T v) { return Int(v.TruncToInt64()); });
}

INSTANTIATE_TEST_SUITE_P(Conversions, TSoftTruncTest, ::testing::ValuesIn(kTruncCases),
                         vitrell_test::TRowName());

// Holds the operands, not the quotient, so that the division runs inside the test's try block.
struct TDivisionFailureCase {
    const char* name;
    T dividend;
    T divisor;
    const char* wantMessage;
};
// Over a zero of either sign, a zero or NaN dividend is an invalid operation and every other
// dividend here, infinity included, is a division by zero. So a NaN does not come through this
// division as it does through the subtraction in the arithmetic table.
const TDivisionFailureCase kDivisionFailureCases[] = {
    {"one_over_zero", T::FromInt(1), T::FromInt(0), kZeroDivide},
    {"one_over_negative_zero", T::FromInt(1), T::FromDouble(-0.0), kZeroDivide},
    {"subnormal_over_zero", X(0x0000, 1), T::FromInt(0), kZeroDivide},
    {"infinity_over_zero", kInfinity, T::FromInt(0), kZeroDivide},
    {"zero_over_zero", T::FromInt(0), T::FromInt(0), kInvalid},
    {"negative_zero_over_zero", T::FromDouble(-0.0), T::FromInt(0), kInvalid},
    {"nan_over_zero", kQuietNaN, T::FromInt(0), kInvalid},
};

class TSoftDivisionFailureTest : public ::testing::TestWithParam<TDivisionFailureCase> {};

TEST_P(TSoftDivisionFailureTest, ThrowsWithTheUsersMessage) {
    const TDivisionFailureCase& row = GetParam();
    try {
        // The quotient is kept only so that the failure text can show what came out when nothing
        // was thrown.
        const T q = row.dividend / row.divisor;
        ADD_FAILURE() << "no failure, got " << std::hex << q.SignExponent() << ":"
                      << q.Significand();
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(e.Message(), row.wantMessage);
        // The row names no exception type; this check ties the type caught to the message
        // expected. It compares characters, since EXPECT_EQ on two C strings would compare
        // addresses.
        EXPECT_STREQ(row.wantMessage, kZeroDivide);
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(e.Message(), row.wantMessage);
        EXPECT_STREQ(row.wantMessage, kInvalid);
    }
}

INSTANTIATE_TEST_SUITE_P(Division, TSoftDivisionFailureTest,
                         ::testing::ValuesIn(kDivisionFailureCases), vitrell_test::TRowName());

struct TComparisonCase {
    const char* name;
    T a;
    T b;
    // At most one is true; all three false means unordered, which happens when an operand is a
    // NaN.
    bool equal, less, greater;
};
// Signed magnitudes make two cases easy to get wrong: for -3 and -2 the larger magnitude is the
// lesser value, and the two zeros are equal though their bits differ.
const TComparisonCase kComparisonCases[] = {
    {"positive_and_negative_zero_are_equal", T::FromInt(0), T::FromDouble(-0.0), true, false,
     false},
    {"nan_is_unordered", kQuietNaN, T::FromInt(1), false, false, false},
    {"nan_is_not_equal_to_itself", kQuietNaN, kQuietNaN, false, false, false},
    {"negative_infinity_below_negative_largest", -kInfinity, -kLargest, false, true, false},
    {"least_subnormal_above_negative_zero", X(0x0000, 1), T::FromDouble(-0.0), false, false, true},
    {"negative_subnormal_above_minus_one", X(0x8000, 0x7FFFFFFFFFFFFFFF), T::FromInt(-1), false,
     false, true},
    {"larger_negative_magnitude_is_less", T::FromInt(-3), T::FromInt(-2), false, true, false},
    {"largest_subnormal_below_least_normal", X(0x0000, 0x7FFFFFFFFFFFFFFF), kLeastNormal, false,
     true, false},
    {"neighbours_in_the_last_bit", X(0x3FFF, kOne | 1), X(0x3FFF, kOne), false, false, true},
};

class TSoftComparisonTest : public ::testing::TestWithParam<TComparisonCase> {};

TEST_P(TSoftComparisonTest, OrdersAsIeee) {
    const TComparisonCase& row = GetParam();
    EXPECT_EQ(row.a == row.b, row.equal);
    // Unequal is the exact opposite of equal, so it is true for a NaN against itself.
    EXPECT_EQ(row.a != row.b, !row.equal);
    EXPECT_EQ(row.a < row.b, row.less);
    EXPECT_EQ(row.a > row.b, row.greater);
    // This must not be computed as !(a > b), which would be true for a NaN, where both <= and >=
    // have to be false.
    EXPECT_EQ(row.a <= row.b, row.less || row.equal);
    EXPECT_EQ(row.a >= row.b, row.greater || row.equal);
}

INSTANTIATE_TEST_SUITE_P(Comparisons, TSoftComparisonTest, ::testing::ValuesIn(kComparisonCases),
                         vitrell_test::TRowName());

}  // namespace
