// The digits of a parameter text build a mantissa M in the extended format,
// one rounded M * 10 + d per digit; the value is then M times or divided by a
// power of ten, also formed in the extended format. Where M or the divisor
// leaves the extended range on the way, the digits are read exactly instead
// (NearestExtended): the value may still lie inside the range, as 0,1 followed
// by thousands of zeros does, and every other text keeps its bits.
#include "core/parse_real.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/exceptions.h"
#include "core/nearest_extended.h"

namespace {

// The exponent stops taking digits once it reaches this, so a run of exponent
// digits cannot grow it without bound; the digit left over makes the text
// invalid.
constexpr std::int32_t kExponentCap = 500;

[[noreturn]] void ThrowNotANumber(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid floating point value");
    throw EConvertError(std::move(message));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// 10^n by binary powering: squares 10, 10^2, 10^4, ... multiplied in as the bits
// of n ask. Every square up to 10^16 and every product up to 10^27 is exact in a
// 64-bit significand (5^27 < 2^64), so the usual exponents of typed values give
// the exact power; beyond that each product rounds once. A power beyond the
// extended range comes out as infinity, which the caller handles; n may be as
// large as the number of digits in the text, and the loop stays logarithmic.
TExtended PowerOfTen(std::uint64_t n) {
    TExtended result = TExtended::FromInt(1);
    TExtended square = TExtended::FromInt(10);
    while (n != 0) {
        if ((n & 1U) != 0)
            result = result * square;
        n >>= 1U;
        if (n != 0)
            square = square * square;
    }
    return result;
}

}  // namespace

TExtended ParseReal(std::string_view text, std::string_view separator) {
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size && text[pos] == ' ')
        ++pos;

    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const TExtended ten = TExtended::FromInt(10);
    TExtended mantissa;
    bool consumed = false;
    const std::size_t wholeStart = pos;
    while (pos < size && IsDigit(text[pos])) {
        mantissa = mantissa * ten + TExtended::FromInt(text[pos] - '0');
        consumed = true;
        ++pos;
    }
    const std::string_view whole = text.substr(wholeStart, pos - wholeStart);
    std::uint64_t fractionDigits = 0;
    std::size_t fractionStart = pos;
    // An empty separator never matches; otherwise it would match everywhere.
    if (!separator.empty() && text.substr(pos, separator.size()) == separator) {
        pos += separator.size();
        consumed = true;
        fractionStart = pos;
        while (pos < size && IsDigit(text[pos])) {
            mantissa = mantissa * ten + TExtended::FromInt(text[pos] - '0');
            ++fractionDigits;
            ++pos;
        }
    }
    if (!consumed)
        ThrowNotANumber(text);
    const std::string_view fraction = text.substr(fractionStart, fractionDigits);

    std::int32_t exponent = 0;
    if (pos < size && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        while (pos < size && IsDigit(text[pos]) && exponent < kExponentCap) {
            exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (pos < size && text[pos] == ' ')
        ++pos;
    if (pos != size)
        ThrowNotANumber(text);

    // The text's length bounds fractionDigits, far below 2^62.
    const std::int64_t scale =
        static_cast<std::int64_t>(exponent) - static_cast<std::int64_t>(fractionDigits);
    const auto exactly = [&] {
        const std::optional<TExtended> nearest = NearestExtended(whole, fraction, scale);
        if (!nearest)
            ThrowNotANumber(text);
        return *nearest;
    };
    TExtended value = mantissa;
    // Only thousands of digits overflow the mantissa.
    if (!mantissa.IsFinite()) {
        value = exactly();
    } else if (!mantissa.IsZero()) {
        // Zero times a power beyond the range would be 0 * infinity; zero it is.
        if (scale > 0) {
            value = mantissa * PowerOfTen(static_cast<std::uint64_t>(scale));
            if (!value.IsFinite())
                ThrowNotANumber(text);
        } else if (scale < 0) {
            const TExtended power = PowerOfTen(static_cast<std::uint64_t>(-scale));
            value = power.IsFinite() ? mantissa / power : exactly();
        }
    }
    return negative ? -value : value;
}
