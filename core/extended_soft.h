// The extended real done in integer arithmetic: the x87 80-bit format (sign,
// 15-bit biased exponent, 64-bit significand with an explicit integer bit),
// with +, -, *, / rounded once to nearest, ties to even, subnormals below the
// normal range and infinity beyond it, just as the x87 unit does with its
// exceptions masked. It gives the same bits on every machine, so the digits of
// a run do not depend on what long double is.
//
// The common case (finite non-zero operands, a normal result) stays inline;
// zeros, infinities, NaNs and results that leave the normal range take the
// out-of-line paths in core/extended_soft.cpp. Nothing allocates.
//
// Failures as with the x87 class:
//  - a division by zero throws EZeroDivide (EInvalidOp for 0/0 and NaN/0);
//  - ToDouble throws EOverflow where the rounded value leaves the double range
//    (infinities and NaNs included);
//  - TruncToInt64 throws EInvalidOp outside the signed 64-bit range.
#pragma once

#include <bit>
#include <cstdint>

#include "core/exceptions.h"

class TSoftExtended {
public:
    constexpr TSoftExtended() = default;

    // Exact: every double and every 64-bit integer fits a 64-bit significand.
    static constexpr TSoftExtended FromDouble(double v) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        const auto sign = static_cast<std::uint32_t>((bits >> 63) << 15);
        const std::uint32_t exponent = static_cast<std::uint32_t>(bits >> 52) & 0x7FFu;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // A NaN comes through quiet, as the unit loads it.
            const std::uint64_t quiet = fraction != 0 ? kQuietBit : 0;
            return TSoftExtended(sign | kMaxExponent, kIntegerBit | quiet | (fraction << 11));
        }
        if (exponent == 0) {
            if (fraction == 0)
                return TSoftExtended(sign, 0);
            // A subnormal double is normal here: 2^-1074 is far above 2^-16445.
            const int shift = std::countl_zero(fraction);
            return TSoftExtended(static_cast<std::uint16_t>(sign | (kBias + 63 - 1074 - shift)),
                                 fraction << shift);
        }
        return TSoftExtended(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)),
                             kIntegerBit | (fraction << 11));
    }

    static constexpr TSoftExtended FromInt(std::int64_t v) {
        if (v == 0)
            return TSoftExtended();
        const std::uint32_t sign = v < 0 ? kSignBit : 0;
        // Negated in unsigned arithmetic, which also covers -2^63.
        const auto bits = static_cast<std::uint64_t>(v);
        const std::uint64_t magnitude = v < 0 ? ~bits + 1 : bits;
        const int shift = std::countl_zero(magnitude);
        return TSoftExtended(static_cast<std::uint16_t>(sign | (kBias + 63 - shift)),
                             magnitude << shift);
    }

    // The ten bytes of the format: sign and biased exponent in the top 16 bits,
    // then the significand with its explicit integer bit.
    static constexpr TSoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        return TSoftExtended(signExponent, significand);
    }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return Add(a, b, 0); }
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return Add(a, b, kSignBit); }
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b) { return Multiply(a, b); }
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
        if (b.IsZero()) {
            if (a.IsZero() || a.IsNaN())
                ThrowInvalidOp();
            ThrowZeroDivide();
        }
        return Divide(a, b);
    }
    TSoftExtended operator-() const {
        return TSoftExtended(static_cast<std::uint16_t>(signExponent_ ^ kSignBit), significand_);
    }

    friend bool operator==(TSoftExtended a, TSoftExtended b) {
        if (a.IsNaN() || b.IsNaN())
            return false;
        if (a.IsZero() && b.IsZero())
            return true;  // -0 == +0
        return a.signExponent_ == b.signExponent_ && a.significand_ == b.significand_;
    }
    friend bool operator<(TSoftExtended a, TSoftExtended b) { return Less(a, b); }
    friend bool operator>(TSoftExtended a, TSoftExtended b) { return Less(b, a); }
    friend bool operator<=(TSoftExtended a, TSoftExtended b) { return Less(a, b) || a == b; }
    friend bool operator>=(TSoftExtended a, TSoftExtended b) { return Less(b, a) || a == b; }

    bool IsZero() const { return (signExponent_ & kMaxExponent) == 0 && significand_ == 0; }
    bool IsFinite() const { return (signExponent_ & kMaxExponent) != kMaxExponent; }
    bool SignBit() const { return (signExponent_ & kSignBit) != 0; }

    // Rounded to the nearest double, ties to even, in one rounding also where
    // the result is a subnormal double; zero below half the least subnormal.
    double ToDouble() const {
        const std::uint32_t exponent = signExponent_ & kMaxExponent;
        const std::uint64_t sign = static_cast<std::uint64_t>(signExponent_ >> 15) << 63;
        // Normal doubles from 2^-1022 to below 2^1024: drop 11 bits. The
        // integer bit lands on the exponent field and the rounding carry may
        // run on into it, which is the right result up to the overflow check.
        if (exponent >= kBias - 1022 && exponent <= kBias + 1023) {
            const std::uint64_t rest = significand_ & 0x7FF;
            std::uint64_t mantissa = significand_ >> 11;
            if (rest > 0x400 || (rest == 0x400 && (mantissa & 1) != 0))
                ++mantissa;
            const std::uint64_t bits =
                (static_cast<std::uint64_t>(exponent - kBias + 1022) << 52) + mantissa;
            if (bits >= 0x7FF0000000000000u)
                ThrowOverflow();
            return std::bit_cast<double>(sign | bits);
        }
        return ToDoubleOutsideNormal();
    }

    // Truncated toward zero to a signed 64-bit integer.
    std::int64_t TruncToInt64() const;

private:
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;  // infinities and NaNs
    static constexpr std::int32_t kBias = 16383;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
    static constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;  // of the dropped 64 bits

    __extension__ typedef unsigned __int128 TUInt128;

    // Takes the sign and exponent as a wider integer so that callers may
    // combine them in int arithmetic; only the low 16 bits are kept.
    constexpr TSoftExtended(std::uint32_t signExponent, std::uint64_t significand)
        : significand_(significand), signExponent_(static_cast<std::uint16_t>(signExponent)) {}

    bool IsNaN() const {
        return (signExponent_ & kMaxExponent) == kMaxExponent && (significand_ << 1) != 0;
    }

    // Exponent and significand of a finite non-zero value with the integer bit
    // set; a subnormal gets an exponent below 1.
    struct TUnpacked {
        std::int32_t exponent;
        std::uint64_t significand;
    };
    [[gnu::always_inline]] static TUnpacked Unpack(TSoftExtended v) {
        const std::int32_t exponent = v.signExponent_ & kMaxExponent;
        if (exponent != 0)
            return {exponent, v.significand_};
        const int shift = std::countl_zero(v.significand_);
        return {1 - shift, v.significand_ << shift};
    }

    // Rounds m * 2^(exponent - kBias - 127) (m non-zero) to the format.
    [[gnu::always_inline]] static TSoftExtended RoundPack(std::uint16_t sign, std::int32_t exponent,
                                                          TUInt128 m) {
        const auto high = static_cast<std::uint64_t>(m >> 64);
        const int shift = high != 0 ? std::countl_zero(high)
                                    : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
        // The analyzer does not follow 128-bit products and takes m as unset.
        m <<= shift;  // NOLINT(clang-analyzer-core.uninitialized.Assign)
        exponent -= shift;
        if (exponent < 1 || exponent >= kMaxExponent)
            return RoundPackOutsideNormal(sign, exponent, m);
        auto significand = static_cast<std::uint64_t>(m >> 64);
        const auto rest = static_cast<std::uint64_t>(m);
        if (rest > kHalf || (rest == kHalf && (significand & 1) != 0)) {
            if (significand == ~std::uint64_t{0}) {
                // Rounds up to the next power of two, possibly past the range.
                significand = kIntegerBit;
                ++exponent;
                if (exponent == kMaxExponent)
                    return TSoftExtended(sign | kMaxExponent, kIntegerBit);
            } else {
                ++significand;
            }
        }
        return TSoftExtended(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    // negate is 0 for a sum and kSignBit for a difference.
    [[gnu::always_inline]] static TSoftExtended Add(TSoftExtended a, TSoftExtended b,
                                                    std::uint16_t negate) {
        if (!a.IsFinite() || !b.IsFinite() || a.IsZero() || b.IsZero()) {
            return AddSpecial(a, b, negate);
        }
        TUnpacked x = Unpack(a);
        TUnpacked y = Unpack(b);
        std::uint16_t signX = a.signExponent_ & kSignBit;
        std::uint16_t signY = (b.signExponent_ ^ negate) & kSignBit;
        if (x.exponent < y.exponent ||
            (x.exponent == y.exponent && x.significand < y.significand)) {
            const TUnpacked t = x;
            x = y;
            y = t;
            const std::uint16_t s = signX;
            signX = signY;
            signY = s;
        }
        // 62 guard bits below the significand and 2 spare bits above it: the
        // alignment loses nothing but what the sticky bit keeps.
        const TUInt128 mx = static_cast<TUInt128>(x.significand) << 62;
        const TUInt128 my =
            ShiftRightSticky(static_cast<TUInt128>(y.significand) << 62, x.exponent - y.exponent);
        if (signX == signY)
            return RoundPack(signX, x.exponent + 2, mx + my);
        const TUInt128 m = mx - my;
        if (m == 0)
            return TSoftExtended();  // x - x is +0 when rounding to nearest
        return RoundPack(signX, x.exponent + 2, m);
    }

    [[gnu::always_inline]] static TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
        const auto sign =
            static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
        if (!a.IsFinite() || !b.IsFinite())
            return MultiplySpecial(a, b);
        if (a.IsZero() || b.IsZero())
            return TSoftExtended(sign, 0);
        const TUnpacked x = Unpack(a);
        const TUnpacked y = Unpack(b);
        const TUInt128 product = static_cast<TUInt128>(x.significand) * y.significand;
        return RoundPack(sign, x.exponent + y.exponent - kBias + 1, product);
    }

    [[gnu::always_inline]] static TSoftExtended Divide(TSoftExtended a, TSoftExtended b) {
        const auto sign =
            static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
        if (!a.IsFinite() || !b.IsFinite())
            return DivideSpecial(a, b);
        if (a.IsZero())
            return TSoftExtended(sign, 0);
        const TUnpacked x = Unpack(a);
        const TUnpacked y = Unpack(b);
        // A 64-bit quotient with the integer bit set: the dividend is shifted
        // by 63 or 64 bits so that it lies between 2^63 and 2^64 divisors.
        const bool notBelow = x.significand >= y.significand;
        const TUInt128 dividend = static_cast<TUInt128>(x.significand) << (notBelow ? 63 : 64);
        const auto quotient = static_cast<std::uint64_t>(dividend / y.significand);
        const auto remainder =
            static_cast<std::uint64_t>(dividend - static_cast<TUInt128>(quotient) * y.significand);
        // The remainder decides only on which side of one half the dropped part
        // lies, and whether it is zero: 1, a half, or a half and 1 stand in. (A
        // quotient of two 64-bit significands never lies exactly halfway; a
        // tie can arise only where a subnormal result drops more bits.)
        std::uint64_t rest = 0;
        if (remainder != 0) {
            const std::uint64_t other = y.significand - remainder;
            rest = remainder < other ? 1 : (remainder == other ? kHalf : kHalf | 1);
        }
        const TUInt128 m = (static_cast<TUInt128>(quotient) << 64) | rest;
        return RoundPack(sign, x.exponent - y.exponent + kBias - 1 + (notBelow ? 1 : 0), m);
    }

    [[gnu::always_inline]] static TUInt128 ShiftRightSticky(TUInt128 m, std::int32_t shift) {
        if (shift == 0)
            return m;
        if (shift >= 128)
            return m != 0 ? 1 : 0;
        const bool lost = (m << (128 - shift)) != 0;
        return (m >> shift) | (lost ? 1 : 0);
    }

    static bool Less(TSoftExtended a, TSoftExtended b) {
        if (a.IsNaN() || b.IsNaN())
            return false;
        if (a.IsZero() && b.IsZero())
            return false;
        const bool negativeA = a.SignBit();
        if (negativeA != b.SignBit())
            return negativeA;
        // Exponent and significand together order the magnitudes.
        const TUInt128 magnitudeA =
            (static_cast<TUInt128>(a.signExponent_ & kMaxExponent) << 64) | a.significand_;
        const TUInt128 magnitudeB =
            (static_cast<TUInt128>(b.signExponent_ & kMaxExponent) << 64) | b.significand_;
        return negativeA ? magnitudeB < magnitudeA : magnitudeA < magnitudeB;
    }

    static TSoftExtended RoundPackOutsideNormal(std::uint16_t sign, std::int32_t exponent,
                                                TUInt128 m);
    static TSoftExtended AddSpecial(TSoftExtended a, TSoftExtended b, std::uint16_t negate);
    static TSoftExtended MultiplySpecial(TSoftExtended a, TSoftExtended b);
    static TSoftExtended DivideSpecial(TSoftExtended a, TSoftExtended b);
    static TSoftExtended PropagateNaN(TSoftExtended a, TSoftExtended b);
    double ToDoubleOutsideNormal() const;

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};
