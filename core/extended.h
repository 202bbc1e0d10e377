// The 80-bit extended real (64-bit significand, 15-bit exponent) in which every
// operation of the scheme, the parser and the plot mappings is rounded. This is
// the one place that names the machine type; formulas use TExtended only.
//
// Failures are found by testing operands and results, never by traps:
//  - a division by zero throws EZeroDivide (EInvalidOp for 0/0);
//  - ToDouble throws EOverflow where the rounded value leaves the double range;
//  - TruncToInt64 throws EInvalidOp outside the signed 64-bit range.
#pragma once

#include <cfloat>
#include <cstdint>

#include "core/exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "this backend needs the x87 extended long double");

class TExtended {
public:
    constexpr TExtended() = default;

    // Exact: every double and every 64-bit integer fits a 64-bit significand.
    static constexpr TExtended FromDouble(double v) { return TExtended(static_cast<long double>(v)); }
    static constexpr TExtended FromInt(std::int64_t v) { return TExtended(static_cast<long double>(v)); }

    friend TExtended operator+(TExtended a, TExtended b) { return TExtended(a.v_ + b.v_); }
    friend TExtended operator-(TExtended a, TExtended b) { return TExtended(a.v_ - b.v_); }
    friend TExtended operator*(TExtended a, TExtended b) { return TExtended(a.v_ * b.v_); }
    friend TExtended operator/(TExtended a, TExtended b) {
        if (b.v_ == 0.0L) {
            if (a.v_ == 0.0L || a.v_ != a.v_) ThrowInvalidOp();
            ThrowZeroDivide();
        }
        return TExtended(a.v_ / b.v_);
    }
    TExtended operator-() const { return TExtended(-v_); }

    friend bool operator==(TExtended a, TExtended b) { return a.v_ == b.v_; }
    friend bool operator<(TExtended a, TExtended b) { return a.v_ < b.v_; }
    friend bool operator>(TExtended a, TExtended b) { return a.v_ > b.v_; }
    friend bool operator<=(TExtended a, TExtended b) { return a.v_ <= b.v_; }
    friend bool operator>=(TExtended a, TExtended b) { return a.v_ >= b.v_; }

    bool IsZero() const { return v_ == 0.0L; }
    bool IsFinite() const { return v_ - v_ == 0.0L; }
    bool SignBit() const { return __builtin_signbitl(v_); }

    // Rounded to the nearest double, ties to even; subnormal or zero below the
    // normal range without failure.
    double ToDouble() const {
        const double d = static_cast<double>(v_);
        if (d - d != 0.0) ThrowOverflow();  // infinity (or NaN): beyond the double range
        return d;
    }

    // Truncated toward zero to a signed 64-bit integer.
    std::int64_t TruncToInt64() const {
        // -2^63 - 1 and 2^63 are exact in a 64-bit significand.
        if (!(v_ > -9223372036854775809.0L && v_ < 9223372036854775808.0L)) ThrowInvalidOp();
        return static_cast<std::int64_t>(v_);
    }

private:
    constexpr explicit TExtended(long double v) : v_(v) {}
    long double v_ = 0.0L;
};

// The rounding to double that the formulas write as dbl(…).
inline double Dbl(TExtended v) { return v.ToDouble(); }
