// Exact integer arithmetic on the digits: the number is scaled by powers of
// two and ten until 65 to 67 bits of it stand left of the binary point, and
// those are rounded once, with a sticky bit for everything after them.
#include "core/nearest_extended.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// Beyond this many significant digits, the rest only tells whether the value
// lies above the digits kept: no midpoint between two extended values has
// more than about 11,500 significant digits (the smallest subnormals have the
// longest), so the rounding cannot depend on any later digit but through
// that.
constexpr std::size_t kKeptDigits = 12000;

// Decimal exponents beyond which the value is certainly out of range: 10^4933
// is above the largest extended value (1.19e4932), and 10^-4952 below half
// the least subnormal (1.82e-4951).
constexpr std::int64_t kAboveRange = 4933;
constexpr std::int64_t kBelowHalfLeast = -4952;

// The extended format: 64-bit significand, exponents from -16382 (normal) down
// to -16445 for the least subnormal's unit.
constexpr std::int64_t kBias = 16383;
constexpr std::int64_t kLeastUnitExponent = -16445;
constexpr std::int64_t kLargestBiased = 32766;

__extension__ typedef unsigned __int128 TWide;

// A natural number in 32-bit limbs, least significant first.
class TNatural {
public:
    explicit TNatural(std::uint32_t value) {
        if (value != 0)
            limbs_.push_back(value);
    }
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32U;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void MultiplyByPowerOfTen(std::uint64_t n) {
        for (; n >= 9; n -= 9)
            MultiplyAdd(1000000000U, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n)
            rest *= 10;
        MultiplyAdd(rest, 0);
    }
    void ShiftLeft(std::uint64_t bits) {
        if (limbs_.empty() || bits == 0)
            return;
        const std::size_t whole = bits / 32;
        const unsigned part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0U);
    }
    void ShiftRightOne() {
        std::uint32_t carry = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint32_t next = limbs_[i] << 31U;
            limbs_[i] = (limbs_[i] >> 1U) | carry;
            carry = next;
        }
        Trim();
    }
    std::uint64_t BitLength() const {
        if (limbs_.empty())
            return 0;
        return 32 * (limbs_.size() - 1) + std::bit_width(limbs_.back());
    }
    bool IsZero() const { return limbs_.empty(); }
    bool AnyBitBelow(std::uint64_t n) const {
        for (std::size_t i = 0; i < limbs_.size() && 32 * i < n; ++i) {
            const std::uint64_t left = n - 32 * i;
            const std::uint32_t mask = left >= 32 ? ~0U : (1U << left) - 1;
            if ((limbs_[i] & mask) != 0)
                return true;
        }
        return false;
    }
    // The bits from `from` upward; at most 128 of them.
    TWide BitsFrom(std::uint64_t from) const {
        TWide bits = 0;
        for (std::uint64_t at = BitLength(); at-- > from;)
            bits = (bits << 1U) | ((limbs_[at / 32] >> (at % 32)) & 1U);
        return bits;
    }
    // Subtracts `other` when it is not larger; says whether it did.
    bool SubtractIfNotLess(const TNatural& other) {
        if (Compare(other) < 0)
            return false;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference =
                std::int64_t{limbs_[i]} - borrow - (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32U));
        }
        Trim();
        return true;
    }

private:
    int Compare(const TNatural& other) const {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        }
        return 0;
    }
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// q × 2^-k, and whether anything nonzero was dropped below q, rounded once to
// the extended format, ties to even; nothing when that leaves the range.
std::optional<TExtended> RoundToExtended(TWide q, std::int64_t k, bool sticky) {
    const auto high = static_cast<std::uint64_t>(q >> 64U);
    const auto width = static_cast<std::int64_t>(
        high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(q)));
    const std::int64_t top = width - 1 - k;
    // The unit of the significand's last bit: 2^(top - 63), or the subnormals' fixed one.
    std::int64_t unit = std::max(top - 63, kLeastUnitExponent);
    const std::int64_t drop = unit + k;  // the bits of q below that unit
    std::uint64_t significand = 0;
    if (drop <= 0) {
        // Less than 64 places: 64 less the width of q, or fewer in the subnormals.
        // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
        significand = static_cast<std::uint64_t>(q << static_cast<unsigned>(-drop));
    } else if (drop < 128) {
        const auto bits = static_cast<unsigned>(drop);
        significand = static_cast<std::uint64_t>(q >> bits);
        const TWide rest = q & ((TWide{1} << bits) - 1);
        const TWide half = TWide{1} << (bits - 1);
        if (rest > half || (rest == half && (sticky || (significand & 1U) != 0))) {
            // All ones rounded up: the next power of two.
            if (significand == ~std::uint64_t{0}) {
                significand = std::uint64_t{1} << 63U;
                ++unit;
            } else {
                ++significand;
            }
        }
    }
    // Else q, below 2^67, is far below half the least subnormal: zero.
    if (significand == 0)
        return TExtended::FromInt(0);
    // A top bit set is a normal number (a subnormal rounded up to the least
    // normal included); a subnormal has the exponent field 0.
    const std::int64_t biased = (significand >> 63U) != 0 ? unit + 63 + kBias : 0;
    if (biased > kLargestBiased)
        return std::nullopt;
    return TExtended::FromBits(static_cast<std::uint16_t>(biased), significand);
}

}  // namespace

std::optional<TExtended> NearestExtended(std::string_view whole, std::string_view fraction,
                                         std::int64_t scale) {
    // The significant digits, without leading zeros, and without trailing
    // ones (each raises the scale).
    std::string digits;
    digits.reserve(std::min(whole.size() + fraction.size(), kKeptDigits + 1));
    bool sticky = false;
    std::int64_t dropped = 0;
    std::size_t trailingZeros = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (digits.empty() && c == '0')
                continue;
            if (digits.size() < kKeptDigits) {
                digits.push_back(c);
                trailingZeros = c == '0' ? trailingZeros + 1 : 0;
            } else {
                sticky = sticky || c != '0';
                ++dropped;
            }
        }
    }
    if (digits.empty())
        return TExtended::FromInt(0);
    digits.resize(digits.size() - trailingZeros);
    scale += dropped + static_cast<std::int64_t>(trailingZeros);
    const auto count = static_cast<std::int64_t>(digits.size());
    // The value lies in [10^(count - 1 + scale), 10^(count + scale)).
    if (count - 1 + scale >= kAboveRange)
        return std::nullopt;
    if (count + scale <= kBelowHalfLeast)
        return TExtended::FromInt(0);

    TNatural n(0);
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        const std::size_t end = std::min(i + 9, digits.size());
        std::uint32_t chunk = 0;
        std::uint32_t factor = 1;
        for (std::size_t j = i; j < end; ++j) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[j] - '0');
            factor *= 10;
        }
        n.MultiplyAdd(factor, chunk);
    }
    if (scale >= 0) {
        n.MultiplyByPowerOfTen(static_cast<std::uint64_t>(scale));
        // The top 66 bits, the rest sticky.
        const std::uint64_t length = n.BitLength();
        const std::uint64_t low = length > 66 ? length - 66 : 0;
        return RoundToExtended(n.BitsFrom(low), -static_cast<std::int64_t>(low),
                               sticky || n.AnyBitBelow(low));
    }
    // q = floor(n × 2^k / 10^-scale) with 65 to 67 bits, by long division.
    TNatural divisor(1);
    divisor.MultiplyByPowerOfTen(static_cast<std::uint64_t>(-scale));
    const auto k = std::max<std::int64_t>(0, 66 + static_cast<std::int64_t>(divisor.BitLength()) -
                                                 static_cast<std::int64_t>(n.BitLength()));
    n.ShiftLeft(static_cast<std::uint64_t>(k));
    const std::uint64_t quotientBits = n.BitLength() - divisor.BitLength() + 1;
    divisor.ShiftLeft(quotientBits - 1);
    TWide q = 0;
    for (std::uint64_t i = 0; i < quotientBits; ++i) {
        q = (q << 1U) | (n.SubtractIfNotLess(divisor) ? 1U : 0U);
        divisor.ShiftRightOne();
    }
    return RoundToExtended(q, k, sticky || !n.IsZero());
}
