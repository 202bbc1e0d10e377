// The extended real on the x87 long double: 64-bit significand, 15-bit exponent,
// each operation rounded by the floating-point unit to nearest, ties to even.
// Used where long double is that very format (x86 and x86-64 with GCC or Clang).
//
// Failures are found by testing operands and results, never by traps:
//  - a division by zero throws EZeroDivide (EInvalidOp for 0/0);
//  - ToDouble throws EOverflow where the rounded value leaves the double range;
//  - TruncToInt64 throws EInvalidOp outside the signed 64-bit range.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "core/exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "this backend needs the x87 extended long double");

class TX87Extended {
public:
    constexpr TX87Extended() = default;

    // Exact: every double and every 64-bit integer fits a 64-bit significand.
    static constexpr TX87Extended FromDouble(double v) {
        return TX87Extended(static_cast<long double>(v));
    }
    static constexpr TX87Extended FromInt(std::int64_t v) {
        return TX87Extended(static_cast<long double>(v));
    }

    // The ten bytes of the format: sign and biased exponent in the top 16 bits,
    // then the significand with its explicit integer bit.
    static TX87Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        long double v = 0.0L;
        std::memcpy(&v, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<unsigned char*>(&v) + sizeof significand, &signExponent,
                    sizeof signExponent);
        return TX87Extended(v);
    }
    std::uint16_t SignExponent() const {
        std::uint16_t signExponent = 0;
        std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v_) + 8,
                    sizeof signExponent);
        return signExponent;
    }
    std::uint64_t Significand() const {
        std::uint64_t significand = 0;
        std::memcpy(&significand, &v_, sizeof significand);
        return significand;
    }

    friend TX87Extended operator+(TX87Extended a, TX87Extended b) {
        return TX87Extended(a.v_ + b.v_);
    }
    friend TX87Extended operator-(TX87Extended a, TX87Extended b) {
        return TX87Extended(a.v_ - b.v_);
    }
    friend TX87Extended operator*(TX87Extended a, TX87Extended b) {
        return TX87Extended(a.v_ * b.v_);
    }
    friend TX87Extended operator/(TX87Extended a, TX87Extended b) {
        if (b.v_ == 0.0L) {
            if (a.v_ == 0.0L || a.v_ != a.v_)
                ThrowInvalidOp();
            ThrowZeroDivide();
        }
        return TX87Extended(a.v_ / b.v_);
    }
    TX87Extended operator-() const { return TX87Extended(-v_); }
    // The same quotient; infinite or NaN for a zero divisor.
    static TX87Extended DivideUnchecked(TX87Extended a, TX87Extended b) {
        return TX87Extended(a.v_ / b.v_);
    }

    friend bool operator==(TX87Extended a, TX87Extended b) { return a.v_ == b.v_; }
    friend bool operator<(TX87Extended a, TX87Extended b) { return a.v_ < b.v_; }
    friend bool operator>(TX87Extended a, TX87Extended b) { return a.v_ > b.v_; }
    friend bool operator<=(TX87Extended a, TX87Extended b) { return a.v_ <= b.v_; }
    friend bool operator>=(TX87Extended a, TX87Extended b) { return a.v_ >= b.v_; }

    bool IsZero() const { return v_ == 0.0L; }
    bool IsFinite() const { return v_ - v_ == 0.0L; }
    bool SignBit() const { return __builtin_signbitl(v_); }

    // Rounded to the nearest double, ties to even; subnormal or zero below the
    // normal range without failure. The unit rounds to a subnormal in one step.
    double ToDouble() const {
        const double d = static_cast<double>(v_);
        if (d - d != 0.0)
            ThrowOverflow();  // infinity (or NaN): beyond the double range
        return d;
    }

    // The same rounding; infinite beyond the double range.
    double ToDoubleUnchecked() const { return static_cast<double>(v_); }

    // Truncated toward zero to a signed 64-bit integer.
    std::int64_t TruncToInt64() const {
        // A plain conversion makes the compiler switch the unit to truncation
        // and back around every store, which costs more than the arithmetic
        // of a plot point.
        std::int64_t result = 0;
        if (__builtin_expect(hasTruncatingStore_, 1)) {
            // fisttp (SSE3 on) truncates whatever the rounding mode. Outside the
            // range, and for NaN, it stores -2^63 (the unit's exceptions stay
            // masked, as everywhere here); -2^63 itself is sorted out there too.
            __asm__("fisttpll %0" : "=m"(result) : "t"(v_) : "st");
            if (__builtin_expect(result != INT64_MIN, 1))
                return result;
            return TruncLarge();
        }
        // Otherwise the store rounds in the unit's own mode, which below 2^62
        // cannot overflow, and a rounding away from zero is undone: the rounded
        // value differs from the truncated one by at most 1, with the sign of
        // the value.
        if (!(__builtin_fabsl(v_) < 0x1p62L))
            return TruncLarge();
        __asm__("fistpll %0" : "=m"(result) : "t"(v_) : "st");
        const long double back = static_cast<long double>(result);
        const std::int64_t away = __builtin_fabsl(back) > __builtin_fabsl(v_) ? 1 : 0;
        // result is not 0 where it went away from zero, and has v_'s sign.
        // cppcheck-suppress knownConditionTrueFalse ; result is written by the store above
        const std::int64_t towardZero = result < 0 ? 1 : -1;
        return result + away * towardZero;
    }

private:
    constexpr explicit TX87Extended(long double v) : v_(v) {}

    // Asked of the processor once, before main; a conversion made earlier in
    // the start-up takes the other way, which gives the same results.
    static inline const bool hasTruncatingStore_ = __builtin_cpu_supports("sse3");

    // Values far out, -2^63 and NaN: rare in a plot, so kept out of the way.
    [[gnu::noinline]] [[gnu::cold]] std::int64_t TruncLarge() const {
        // -2^63 - 1 and 2^63 are exact in a 64-bit significand; NaN fails here.
        if (!(v_ > -9223372036854775809.0L && v_ < 9223372036854775808.0L))
            ThrowInvalidOp();
        return static_cast<std::int64_t>(v_);
    }
    long double v_ = 0.0L;
};
