// The rare paths of the soft extended real: results outside the normal range,
// zeros, infinities and NaNs as operands, and the conversions to double and
// to a 64-bit integer beyond the common case. NaN results follow the x87 unit
// so that even they come out bit for bit the same.
#include "core/extended_soft.h"

TSoftExtended TSoftExtended::RoundPackOutsideNormal(std::uint16_t sign, std::int32_t exponent,
                                                    TUInt128 m) {
    // m has its top bit set here.
    if (exponent >= kMaxExponent)
        return TSoftExtended(sign | kMaxExponent, kIntegerBit);
    // Below the normal range the significand is shifted down to the exponent
    // of the subnormals and then rounded: one rounding, as the unit does.
    m = ShiftRightSticky(m, 1 - exponent);
    auto significand = static_cast<std::uint64_t>(m >> 64);
    const auto rest = static_cast<std::uint64_t>(m);
    if (rest > kHalf || (rest == kHalf && (significand & 1) != 0))
        ++significand;
    // A round-up into the integer bit gives the least normal value.
    const std::uint16_t biased = (significand & kIntegerBit) != 0 ? 1 : 0;
    return TSoftExtended(static_cast<std::uint16_t>(sign | biased), significand);
}

// A significand of all ones rounded up: the next power of two, possibly past
// the range.
TSoftExtended TSoftExtended::RoundedUpToPowerOfTwo(std::uint16_t sign, std::int32_t exponent) {
    if (exponent + 1 == kMaxExponent)
        return TSoftExtended(sign | kMaxExponent, kIntegerBit);
    return TSoftExtended(static_cast<std::uint16_t>(sign | (exponent + 1)), kIntegerBit);
}

// Zeros, infinities and NaNs go to the special cases; subnormal operands are
// normalized with an exponent below 1 and take the common path from there.
TSoftExtended TSoftExtended::AddGeneral(TSoftExtended a, TSoftExtended b, std::uint16_t negate) {
    if (!a.IsFinite() || !b.IsFinite() || a.IsZero() || b.IsZero())
        return AddSpecial(a, b, negate);
    return AddUnpacked(a.signExponent_ & kSignBit, Unpack(a), (b.signExponent_ ^ negate) & kSignBit,
                       Unpack(b));
}

TSoftExtended TSoftExtended::MultiplyGeneral(TSoftExtended a, TSoftExtended b) {
    const auto sign = static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
    if (!a.IsFinite() || !b.IsFinite())
        return MultiplySpecial(a, b);
    if (a.IsZero() || b.IsZero())
        return TSoftExtended(sign, 0);
    return MultiplyUnpacked(sign, Unpack(a), Unpack(b));
}

// A zero divisor has failed before this.
TSoftExtended TSoftExtended::DivideGeneral(TSoftExtended a, TSoftExtended b) {
    const auto sign = static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
    if (!a.IsFinite() || !b.IsFinite())
        return DivideSpecial(a, b);
    if (a.IsZero())
        return TSoftExtended(sign, 0);
    return DivideUnpacked(sign, Unpack(a), Unpack(b));
}

// Of two NaNs the unit keeps the quiet one, else the one with the larger
// significand, else the positive one; a signalling NaN comes out quiet.
TSoftExtended TSoftExtended::PropagateNaN(TSoftExtended a, TSoftExtended b) {
    const bool nanA = a.IsNaN();
    const bool nanB = b.IsNaN();
    const auto quiet = [](TSoftExtended v) {
        return TSoftExtended(v.signExponent_, v.significand_ | kQuietBit);
    };
    if (!nanB)
        return quiet(a);
    if (!nanA)
        return quiet(b);
    const bool quietA = (a.significand_ & kQuietBit) != 0;
    const bool quietB = (b.significand_ & kQuietBit) != 0;
    if (quietA != quietB)
        return quietA ? a : b;
    const TSoftExtended qa = quiet(a);
    const TSoftExtended qb = quiet(b);
    if (qa.significand_ != qb.significand_)
        return qa.significand_ > qb.significand_ ? qa : qb;
    return qa.SignBit() ? qb : qa;
}

namespace {

// The quiet NaN the unit makes for an invalid operation: negative, with only
// the integer and quiet bits set.
constexpr std::uint16_t kDefaultNaNSignExponent = 0xFFFF;
constexpr std::uint64_t kDefaultNaNSignificand = 0xC000000000000000u;

}  // namespace

TSoftExtended TSoftExtended::AddSpecial(TSoftExtended a, TSoftExtended b, std::uint16_t negate) {
    // A NaN keeps its sign through a subtraction.
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const TSoftExtended effectiveB(static_cast<std::uint16_t>(b.signExponent_ ^ negate),
                                   b.significand_);
    if (!a.IsFinite()) {
        if (!b.IsFinite() && a.SignBit() != effectiveB.SignBit()) {
            return TSoftExtended(kDefaultNaNSignExponent, kDefaultNaNSignificand);
        }
        return a;
    }
    if (!b.IsFinite())
        return effectiveB;
    if (a.IsZero() && b.IsZero()) {
        // Only -0 plus -0 stays negative when rounding to nearest.
        return a.SignBit() && effectiveB.SignBit() ? TSoftExtended(kSignBit, 0) : TSoftExtended();
    }
    // One operand is zero: the other is the exact sum.
    return a.IsZero() ? effectiveB : a;
}

TSoftExtended TSoftExtended::MultiplySpecial(TSoftExtended a, TSoftExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.IsZero() || b.IsZero()) {
        return TSoftExtended(kDefaultNaNSignExponent, kDefaultNaNSignificand);
    }
    const auto sign = static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
    return TSoftExtended(sign | kMaxExponent, kIntegerBit);
}

TSoftExtended TSoftExtended::DivideSpecial(TSoftExtended a, TSoftExtended b) {
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const auto sign = static_cast<std::uint16_t>((a.signExponent_ ^ b.signExponent_) & kSignBit);
    if (!a.IsFinite()) {
        if (!b.IsFinite())
            return TSoftExtended(kDefaultNaNSignExponent, kDefaultNaNSignificand);
        return TSoftExtended(sign | kMaxExponent, kIntegerBit);
    }
    return TSoftExtended(sign, 0);  // finite over infinite
}

double TSoftExtended::ToDoubleOutsideNormal() const {
    const std::uint32_t exponent = signExponent_ & kMaxExponent;
    const std::uint64_t sign = static_cast<std::uint64_t>(signExponent_ >> 15) << 63;
    // Infinities and NaNs lie beyond the double range as much as huge values.
    if (exponent > kBias + 1023)
        ThrowOverflow();
    if (significand_ == 0)
        return std::bit_cast<double>(sign);
    // Below 2^-1022: the double's unit is 2^-1074, which the significand
    // reaches by a right shift of 63 - 1074 - (exponent - kBias) bits; past 64
    // bits the value is below a quarter of that unit and rounds to zero.
    const std::int32_t shift = kBias - 1011 - static_cast<std::int32_t>(exponent);
    if (shift > 64)
        return std::bit_cast<double>(sign);
    const TUInt128 m = static_cast<TUInt128>(significand_) << (64 - shift);
    auto mantissa = static_cast<std::uint64_t>(m >> 64);
    const auto rest = static_cast<std::uint64_t>(m);
    if (rest > kHalf || (rest == kHalf && (mantissa & 1) != 0))
        ++mantissa;
    // A round-up to 2^52 is the least normal double, in the same bits.
    return std::bit_cast<double>(sign | mantissa);
}

std::int64_t TSoftExtended::TruncToInt64() const {
    const std::int32_t exponent = signExponent_ & kMaxExponent;
    if (exponent == kMaxExponent)
        ThrowInvalidOp();
    const std::int32_t power = exponent - kBias;  // the value lies in [2^power, 2^(power + 1))
    if (power < 0)
        return 0;  // subnormals included
    if (power < 63) {
        const std::uint64_t magnitude = significand_ >> (63 - power);
        const auto value = static_cast<std::int64_t>(magnitude);
        return SignBit() ? -value : value;
    }
    // From 2^63 up only -2^63 itself fits.
    if (power == 63 && SignBit() && significand_ == kIntegerBit)
        return INT64_MIN;
    ThrowInvalidOp();
}
