// ParseReal over arbitrary bytes: a value or EConvertError, never a crash, an
// infinity or a NaN; a plain decimal agrees with a correctly rounded reading
// to within the last bit.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/exceptions.h"
#include "core/parse_real.h"

namespace {

// Digits, at most one point and at most one exponent: what from_chars reads
// the same way, once the separator is a point.
bool IsPlainDecimal(std::string_view text, char separator, std::string& asPoint) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::size_t end = text.size();
    while (end > pos && text[end - 1] == ' ')
        --end;
    asPoint.clear();
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            asPoint += '-';
        ++pos;
    }
    int digits = 0;
    bool point = false;
    for (; pos < end; ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            ++digits;
            asPoint += c;
        } else if (c == separator && !point) {
            point = true;
            asPoint += '.';
        } else {
            return false;
        }
    }
    // Up to 19 digits the mantissa is exact, so one rounding of the scaled
    // value stays within the last bit of the correctly rounded reading.
    return digits > 0 && digits <= 19;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    TExtended value;
    try {
        value = ParseReal(text, std::string_view(&separator, 1));
    } catch (const EConvertError& e) {
        const std::string want = "'" + std::string(text) + "' is not a valid floating point value";
        if (e.Message() != want)
            std::abort();
        return 0;
    }
    if (!value.IsFinite())
        std::abort();

    std::string asPoint;
    if (IsPlainDecimal(text, separator, asPoint)) {
        double reference = 0;
        const char* first = asPoint.data();
        if (*first == '-')
            ++first;
        std::from_chars(first, asPoint.data() + asPoint.size(), reference);
        if (asPoint[0] == '-')
            reference = -reference;
        const double got = value.ToDouble();
        if (got != reference && std::nextafter(got, reference) != reference)
            std::abort();
    }
    return 0;
}
