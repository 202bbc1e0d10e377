// The extended real done in integer arithmetic: the x87 80-bit format (sign,
// 15-bit biased exponent, 64-bit significand with an explicit integer bit),
// with +, -, *, / rounded once to nearest, ties to even, subnormals below the
// normal range and infinity beyond it, just as the x87 unit does with its
// exceptions masked. It gives the same bits on every machine, so the digits of
// a run do not depend on what long double is.
//
// The common case (normal operands, a normal result) stays inline and does
// not branch on the data: the rounding, the order of an addition's operands
// and the shift of a dividend are chosen with masks. Subnormal operands,
// zeros, infinities, NaNs and results that leave the normal range take the
// out-of-line paths in core/extended_soft.cpp. Nothing allocates. The default
// step loop took 116 ns a step against 308 before this layout and 32 on the
// x87 unit (portable_step_bench, medians of 11 pairs, December 2026).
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
            // Rounded up, without a branch, where the 11 dropped bits plus
            // 0x3FF plus the last kept bit reach 0x800.
            const std::uint64_t kept = significand_ >> 11;
            const std::uint64_t mantissa =
                kept + (((significand_ & 0x7FF) + 0x3FF + (kept & 1)) >> 11);
            const std::uint64_t bits =
                (static_cast<std::uint64_t>(exponent - kBias + 1022) << 52) + mantissa;
            if (bits >= 0x7FF0000000000000u)
                ThrowOverflow();
            return std::bit_cast<double>(sign | bits);
        }
        return ToDoubleOutsideNormal();
    }

    // The same quotient, failing as / does.
    static TSoftExtended DivideUnchecked(TSoftExtended a, TSoftExtended b) { return a / b; }
    // The same rounding, failing as ToDouble does.
    double ToDoubleUnchecked() const { return ToDouble(); }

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

    // Whether a biased exponent is that of a finite, non-zero, normal value. Its
    // integer bit is then set: the program never makes the other encodings.
    static bool IsNormalExponent(std::int32_t exponent) {
        return exponent >= 1 && exponent < kMaxExponent;
    }

    // Rounds m * 2^(exponent - kBias - 127) (m non-zero) to the format.
    [[gnu::always_inline]] static TSoftExtended RoundPack(std::uint16_t sign, std::int32_t exponent,
                                                          TUInt128 m) {
        const auto high = static_cast<std::uint64_t>(m >> 64);
        const int shift = high != 0 ? std::countl_zero(high)
                                    : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
        // The analyzer does not follow 128-bit products and takes m as unset.
        m <<= shift;  // NOLINT(clang-analyzer-core.uninitialized.Assign)
        return RoundNormalized(sign, exponent - shift, m);
    }

    // The same for m with its top bit set. Adding one half less one, plus the
    // last bit, carries into the significand exactly when the part dropped is
    // above one half, or one half with the significand odd. The rounding goes
    // either way at random: with it as a branch (and a sum rounded in three
    // places) the step loop took 200 ns against 136 (portable_step_bench).
    [[gnu::always_inline]] static TSoftExtended RoundNormalized(std::uint16_t sign,
                                                                std::int32_t exponent, TUInt128 m) {
        if (!IsNormalExponent(exponent)) [[unlikely]]
            return RoundPackOutsideNormal(sign, exponent, m);
        const auto odd = static_cast<std::uint64_t>(m >> 64) & 1;
        const auto significand = static_cast<std::uint64_t>((m + (kHalf - 1 + odd)) >> 64);
        if (significand == 0) [[unlikely]]
            return RoundedUpToPowerOfTwo(sign, exponent);
        return TSoftExtended(static_cast<std::uint16_t>(sign | exponent), significand);
    }

    // negate is 0 for a sum and kSignBit for a difference.
    [[gnu::always_inline]] static TSoftExtended Add(TSoftExtended a, TSoftExtended b,
                                                    std::uint16_t negate) {
        const std::int32_t exponentA = a.signExponent_ & kMaxExponent;
        const std::int32_t exponentB = b.signExponent_ & kMaxExponent;
        if (!IsNormalExponent(exponentA) || !IsNormalExponent(exponentB)) [[unlikely]]
            return AddGeneral(a, b, negate);
        return AddUnpacked(a.signExponent_ & kSignBit, {exponentA, a.significand_},
                           (b.signExponent_ ^ negate) & kSignBit, {exponentB, b.significand_});
    }

    // The signed sum of two unpacked values.
    [[gnu::always_inline]] static TSoftExtended AddUnpacked(std::uint16_t signA, TUnpacked a,
                                                            std::uint16_t signB, TUnpacked b) {
        // x is the operand of the larger magnitude. Unpacked exponents are
        // above -64.
        const auto key = [](TUnpacked v) {
            return (static_cast<TUInt128>(static_cast<std::uint32_t>(v.exponent + 64)) << 64) |
                   v.significand;
        };
        // With masks, and the dividend's shift in a division too: as branches
        // these went wrong often enough to cost 20 ns of a 136-ns step
        // (portable_step_bench).
        const auto swap = static_cast<std::uint64_t>(key(a) < key(b));
        const std::uint64_t mask = 0 - swap;
        const std::uint64_t significands = (a.significand ^ b.significand) & mask;
        const auto exponents = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(a.exponent ^ b.exponent) & static_cast<std::uint32_t>(mask));
        const auto signX = static_cast<std::uint16_t>(
            signA ^ ((signA ^ signB) & static_cast<std::uint16_t>(mask)));
        const TUnpacked x = {a.exponent ^ exponents, a.significand ^ significands};
        const TUnpacked y = {b.exponent ^ exponents, b.significand ^ significands};
        // x with 64 guard bits below it, y aligned to it: exact up to a shift of
        // 63, beyond that with the bits shifted out kept as a sticky bit.
        const TUInt128 mx = static_cast<TUInt128>(x.significand) << 64;
        const TUInt128 my =
            AlignSticky(y.significand, static_cast<std::uint32_t>(x.exponent - y.exponent));
        if (signA != signB) {
            const TUInt128 m = mx - my;
            if (m == 0)
                return TSoftExtended();  // x - x is +0 when rounding to nearest
            return RoundPack(signX, x.exponent, m);
        }
        TUInt128 m = mx + my;
        const bool carried = m < mx;
        // Carried out of the 128 bits: shifted down one, the lost bit kept.
        const TUInt128 shifted = (TUInt128{1} << 127) | (m >> 1) | (m & 1);
        m = carried ? shifted : m;
        return RoundNormalized(signX, x.exponent + (carried ? 1 : 0), m);
    }

    // s * 2^64 shifted right by distance, with a sticky bit for what falls off.
    [[gnu::always_inline]] static TUInt128 AlignSticky(std::uint64_t s, std::uint32_t distance) {
        if (distance < 64) {
            // (s << 1) << (63 - distance) is s << (64 - distance), and 0 at distance 0.
            const std::uint64_t low = (s << 1) << (63 - distance);
            return (static_cast<TUInt128>(s >> distance) << 64) | low;
        }
        if (distance < 128) {
            const std::uint32_t inLow = distance - 64;
            const std::uint64_t lost = s & ((std::uint64_t{1} << inLow) - 1);
            return (s >> inLow) | static_cast<std::uint64_t>(lost != 0);
        }
        return 1;
    }

    [[gnu::always_inline]] static TSoftExtended Multiply(TSoftExtended a, TSoftExtended b) {
        const std::int32_t exponentA = a.signExponent_ & kMaxExponent;
        const std::int32_t exponentB = b.signExponent_ & kMaxExponent;
        if (!IsNormalExponent(exponentA) || !IsNormalExponent(exponentB)) [[unlikely]]
            return MultiplyGeneral(a, b);
        const auto sign =
            static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
        return MultiplyUnpacked(sign, {exponentA, a.significand_}, {exponentB, b.significand_});
    }

    [[gnu::always_inline]] static TSoftExtended MultiplyUnpacked(std::uint16_t sign, TUnpacked x,
                                                                 TUnpacked y) {
        // Two significands of 2^63 or more: the product's top bit is bit 127 or 126.
        const TUInt128 product = static_cast<TUInt128>(x.significand) * y.significand;
        const bool top = (product >> 127) != 0;
        return RoundNormalized(sign, x.exponent + y.exponent - kBias + (top ? 1 : 0),
                               top ? product : product << 1);
    }

    [[gnu::always_inline]] static TSoftExtended Divide(TSoftExtended a, TSoftExtended b) {
        const std::int32_t exponentA = a.signExponent_ & kMaxExponent;
        const std::int32_t exponentB = b.signExponent_ & kMaxExponent;
        if (!IsNormalExponent(exponentA) || !IsNormalExponent(exponentB)) [[unlikely]]
            return DivideGeneral(a, b);
        const auto sign =
            static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
        return DivideUnpacked(sign, {exponentA, a.significand_}, {exponentB, b.significand_});
    }

    // x / y for significands with the integer bit set.
    [[gnu::always_inline]] static TSoftExtended DivideUnpacked(std::uint16_t sign, TUnpacked x,
                                                               TUnpacked y) {
        // A 64-bit quotient with the integer bit set: the dividend is shifted
        // by 63 or 64 bits so that it lies between 2^63 and 2^64 divisors.
        const auto below = static_cast<std::uint64_t>(x.significand < y.significand);
        const std::uint64_t high = x.significand >> (1 - below);
        const std::uint64_t low = (x.significand << 63) & (below - 1);
        const TUInt128 dividend = (static_cast<TUInt128>(high) << 64) | low;
        const auto quotient = static_cast<std::uint64_t>(dividend / y.significand);
        const auto remainder =
            static_cast<std::uint64_t>(dividend - static_cast<TUInt128>(quotient) * y.significand);
        // The remainder decides only on which side of one half the dropped part
        // lies, and whether it is zero: 1, a half, or a half and 1 stand in. (A
        // quotient of two 64-bit significands never lies exactly halfway; a
        // tie can arise only where a subnormal result drops more bits.)
        const std::uint64_t other = y.significand - remainder;
        const std::uint64_t rest =
            (static_cast<std::uint64_t>(remainder >= other) << 63) |
            static_cast<std::uint64_t>((remainder != 0) & (remainder != other));
        const TUInt128 m = (static_cast<TUInt128>(quotient) << 64) | rest;
        return RoundNormalized(
            sign, x.exponent - y.exponent + kBias - 1 + static_cast<std::int32_t>(1 - below), m);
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
    static TSoftExtended RoundedUpToPowerOfTwo(std::uint16_t sign, std::int32_t exponent);
    static TSoftExtended AddGeneral(TSoftExtended a, TSoftExtended b, std::uint16_t negate);
    static TSoftExtended MultiplyGeneral(TSoftExtended a, TSoftExtended b);
    static TSoftExtended DivideGeneral(TSoftExtended a, TSoftExtended b);
    static TSoftExtended AddSpecial(TSoftExtended a, TSoftExtended b, std::uint16_t negate);
    static TSoftExtended MultiplySpecial(TSoftExtended a, TSoftExtended b);
    static TSoftExtended DivideSpecial(TSoftExtended a, TSoftExtended b);
    static TSoftExtended PropagateNaN(TSoftExtended a, TSoftExtended b);
    double ToDoubleOutsideNormal() const;

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};
