// FitScale, the time scale and the mappings from values to pixels.
#include "present/plots/plot_scale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/exceptions.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// Checks the arithmetic that turns values into pixels: first the scales, then the mappings that
// apply them, for both results and failures. Scales are compared bit by bit, since a last-bit
// difference can move a point to the next pixel. Many cases sit where rounding an intermediate
// result to double would change the answer, so they hold the code to extended precision up to the
// final step. Failing calls must throw the exception that fits the operation, with its exact
// message.
const double kLargest = std::numeric_limits<double>::max();

// The expected scales agree with the smaller of span / (2 * max) and span / (2 * |min|). For 336,
// 20, -10 these are 8.4 and 16.8, so 8.4 is wanted.
struct TScaleCase {
    const char* name;
    double span, max, min;
    double want;
};

// With both extremes negative the first quotient is negative and so the smaller: 336 / (2 * -5) =
// -33.6 against 336 / 40 = 8.4.
const TScaleCase kScaleCases[] = {
    {"max_larger_than_min_magnitude", 336, 20, -10, 8.4},
    {"min_magnitude_larger", 336, 10, -20, 8.4},
    {"symmetric_extremes", 248, 62, -62, 2},
    {"positive_throughout_uses_max", 336, 20, 5, 8.4},
    {"negative_throughout_gives_negative_scale", 336, -5, -20, -33.6},
    {"equal_extremes", 616, 4, 4, 77},
    // 2 * max stays in range: the product is not rounded to double.
    {"twice_the_largest_double", 336, kLargest, -1, 168.0 / kLargest},
    {"span_zero", 0, 4, -2, 0},
};

class FitScaleTest : public testing::TestWithParam<TScaleCase> {};

TEST_P(FitScaleTest, BringsTheLargerMagnitudeToTheBorder) {
    const TScaleCase& row = GetParam();
    const double got = FitScale(row.span, row.max, row.min);
    // Comparing bits also tells 0.0 from -0.0, which == on doubles does not.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(row.want))
        << got << " != " << row.want;
}

INSTANTIATE_TEST_SUITE_P(Table, FitScaleTest, testing::ValuesIn(kScaleCases),
                         [](const testing::TestParamInfo<TScaleCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// The call is stored, not its result, so that it throws inside FailureOf and not while the table
// is built.
struct TScaleFailure {
    const char* name;
    std::function<double()> call;
    const char* exception;  // "zero", "overflow", "invalid"
};

// Runs the call and names the failure it ends with, checking its message.
std::string FailureOf(const std::function<double()>& call) {
    // The value returned is dropped; only the way the call ends matters. An exception of a type
    // not caught here leaves the function and fails the test.
    try {
        call();
    } catch (const EZeroDivide& e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
        return "zero";
    } catch (const EOverflow& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
        return "overflow";
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
        return "invalid";
    }
    // No row expects this word, so a call that returns normally shows up as a mismatch.
    return "none";
}

TEST(ScaleFailures, EachEndsWithItsException) {
    // The kinds follow from the division: a nonzero number over zero is "zero", 0 / 0 is
    // "invalid", and a quotient too large for a double is "overflow". For example, 248 / (2 *
    // 1e-320) is about 1.2e322, beyond the largest double of about 1.8e308. A width of 30 leaves
    // 30 - 30 = 0 to divide.
    const TScaleFailure rows[] = {
        {"max_zero", [] { return FitScale(248, 0.0, -3); }, "zero"},
        {"max_negative_zero", [] { return FitScale(248, -0.0, -3); }, "zero"},
        {"max_and_min_zero", [] { return FitScale(248, 0.0, 0.0); }, "zero"},
        {"min_zero_max_positive", [] { return FitScale(248, 5, 0.0); }, "zero"},
        {"min_negative_zero", [] { return FitScale(248, 5, -0.0); }, "zero"},
        {"min_zero_max_negative", [] { return FitScale(248, -5, 0.0); }, "zero"},
        // A surface one pixel high has a span of 0: 0 / 0.
        {"span_and_max_zero", [] { return FitScale(0, 0.0, -3); }, "invalid"},
        {"tiny_max_overflows", [] { return FitScale(248, 1e-320, -1e-320); }, "overflow"},
        // s2 is rounded too, even where s1 would win.
        {"tiny_min_overflows", [] { return FitScale(248, 1, 5e-324); }, "overflow"},
        // max is tried first: its zero wins over min's overflow.
        {"max_checked_before_min", [] { return FitScale(248, 0.0, 5e-324); }, "zero"},
        {"time_step_zero", [] { return TimeScale(345, 1500, 0.0); }, "zero"},
        {"time_width_30_and_step_zero", [] { return TimeScale(30, 1, 0.0); }, "invalid"},
        {"time_product_tiny", [] { return TimeScale(345, 1, 5e-324); }, "overflow"},
    };
    for (const TScaleFailure& row : rows) {
        SCOPED_TRACE(row.name);
        // FailureOf returns a std::string, so this compares text and not pointers.
        EXPECT_EQ(FailureOf(row.call), row.exception);
    }
}

// (345 - 30) / (1500 * 0.007) with the product kept extended: 29.9999999999999994
// before the rounding, exactly 30 after it.
TEST(TimeScale, DefaultRunGivesExactlyThirty) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(TimeScale(345, 1500, 0.007)),
              std::bit_cast<std::uint64_t>(30.0));
    // (345 - 30) / (2 * 0.5) = 315 / 1, with nothing to round.
    EXPECT_EQ(TimeScale(345, 2, 0.5), 315.0);
    EXPECT_EQ(TimeScale(10, 1, 1.0), -20.0);  // a surface narrower than 30
}

struct TMappingCase {
    const char* name;
    std::function<std::int32_t()> map;
    std::int32_t want;
};

// This is 2^-50. Doubles just below 124 are 2^-46 apart, so subtracting it from 124 in double
// changes nothing, while the extended format, with 64 significant bits, still holds the
// difference.
const double kTwoTo50 = std::ldexp(1.0, -50);
// The largest double below 1, which is 1 - 2^-53.
const double kBelowOne = std::nextafter(1.0, 0.0);

// The value is cut toward zero to a signed 64-bit integer, and its low 32 bits become the pixel.
// So 124 - 124.5 = -0.5 gives 0, not -1, and 2^32 + 5 gives 5. In the last row 124 * 2^30 is 31 *
// 2^32, whose low 32 bits are zero, so only the centre, 124, is left.
TEST(Mappings, TruncateTheExtendedValueAndKeepTheLowBits) {
    const TMappingCase rows[] = {
        {"row_of_zero_is_centre", [] { return VerticalPixel(124, 0.0, 7.5); }, 124},
        {"row_between_minus_one_and_zero_is_zero", [] { return VerticalPixel(124, 124.5, 1); }, 0},
        {"row_below_minus_one", [] { return VerticalPixel(124, 125.5, 1); }, -1},
        {"row_just_below_centre_truncates_down", [] { return VerticalPixel(124, 0.25, 1); }, 123},
        // 124 - 2^-50 is 124 in doubles; kept extended it truncates to 123.
        {"row_not_rounded_to_double_in_between", [] { return VerticalPixel(124, kTwoTo50, 1); },
         123},
        {"column_not_rounded_to_double_in_between",
         [] { return HorizontalPixel(-kTwoTo50, 1, 309); }, 308},
        // (1 - 2^-53)^2 + 30 is 31 in doubles, just below 31 extended.
        {"time_not_rounded_to_double_in_between", [] { return TimePixel(kBelowOne, kBelowOne); },
         30},
        {"time_zero_on_column_30", [] { return TimePixel(0.0, 1e300); }, 30},
        {"column_of_centre", [] { return HorizontalPixel(0.0, 3, 309); }, 309},
        {"column_right_border", [] { return HorizontalPixel(103, 3, 309); }, 618},
        {"low_bits_of_two_to_the_32_plus_5", [] { return HorizontalPixel(4294967296.0, 1, 5); }, 5},
        {"two_to_the_31_wraps_negative", [] { return HorizontalPixel(2147483648.0, 1, 0); },
         std::numeric_limits<std::int32_t>::min()},
        {"minus_two_to_the_63_is_in_range",
         [] { return HorizontalPixel(-9223372036854775808.0, 1, 0); }, 0},
        {"far_negative_row_wraps", [] { return VerticalPixel(124, -1073741824.0, -124); }, 124},
    };
    for (const TMappingCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.map(), row.want);
    }
}

// The limits are tight: 2^63 is the first value too large, and the second row is the next double
// below -2^63, which itself still converts. Products such as 1e300 * 1e300 fit the extended
// format, so it is the conversion to an integer that fails, as an invalid operation and not an
// overflow.
TEST(Mappings, OutsideTheSigned64BitRangeFail) {
    const std::function<std::int32_t()> rows[] = {
        [] { return HorizontalPixel(9223372036854775808.0, 1, 0); },
        [] { return HorizontalPixel(-9223372036854777856.0, 1, 0); },
        [] { return VerticalPixel(124, -1e300, 1e300); },
        [] { return TimePixel(1e300, 1e300); },
    };
    for (const auto& row : rows) {
        try {
            row();
            // Reached only if the call returned; without it a mapping that stopped throwing would
            // pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const EInvalidOp& e) {
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
}

}  // namespace
