// FormatReal: 15 significant digits, rounded in two stages as the listing has
// always shown them (first to 18 digits, then half up at the 16th).
#include "present/listing/format_real.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDigits = 15;

// The decimal digits of |v| (v finite, not zero) as 0.d1 d2 ... dn x 10^exponent,
// d1 not 0, n from 1 to 15, no trailing zeros.
struct TDigits {
    char digits[kDigits];
    int count;
    int exponent;
};

TDigits RoundedDigits(double magnitude) {
    // Exactly rounded to 18 significant digits: "d.ddddddddddddddddde+XXX".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    char eighteen[18];
    eighteen[0] = buffer[0];
    for (int i = 1; i < 18; ++i) {
        eighteen[i] = buffer[i + 1];  // skip the point after the first digit
    }
    const char* exponentText = buffer + 20;  // after "d.ddddddddddddddddde"
    int scientificExponent = 0;
    std::from_chars(exponentText[0] == '+' ? exponentText + 1 : exponentText, result.ptr,
                    scientificExponent);

    TDigits out{};
    for (int i = 0; i < kDigits; ++i) {
        out.digits[i] = eighteen[i];
    }
    out.exponent = scientificExponent + 1;
    // Half up at the 16th digit, whatever follows it.
    if (eighteen[kDigits] >= '5') {
        int i = kDigits - 1;
        while (i >= 0 && out.digits[i] == '9') {
            out.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++out.digits[i];
        } else {
            // 999...9 became 1000...0: one digit 1, one power of ten higher.
            out.digits[0] = '1';
            ++out.exponent;
        }
    }
    out.count = kDigits;
    while (out.count > 1 && out.digits[out.count - 1] == '0') {
        --out.count;
    }
    return out;
}

}  // namespace

std::string FormatReal(double v, std::string_view separator) {
    if (std::isnan(v)) {
        return "NAN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "INF" : "-INF";
    }
    if (v == 0.0) {
        return "0";  // either sign
    }
    const TDigits d = RoundedDigits(std::fabs(v));
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    const auto count = static_cast<std::size_t>(d.count);

    std::string text;
    if (v < 0) {
        text += '-';
    }
    if (d.exponent >= -3 && d.exponent <= 15) {
        if (d.exponent >= 1) {
            const auto intDigits = static_cast<std::size_t>(d.exponent);
            if (count <= intDigits) {
                text += digits;
                text.append(intDigits - count, '0');
            } else {
                text += digits.substr(0, intDigits);
                text += separator;
                text += digits.substr(intDigits);
            }
        } else {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-d.exponent), '0');
            text += digits;
        }
    } else {
        text += digits[0];
        if (count > 1) {
            text += separator;
            text += digits.substr(1);
        }
        text += 'E';
        const int power = d.exponent - 1;
        if (power < 0) {
            text += '-';
        }
        text += std::to_string(std::abs(power));
    }
    return text;
}
