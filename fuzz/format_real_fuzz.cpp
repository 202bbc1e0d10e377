// FormatReal over arbitrary double bit patterns: a well-formed text of at most
// 15 significant digits that ParseReal reads back to the value rounded to 15
// digits.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/exceptions.h"
#include "core/parse_real.h"
#include "present/listing/format_real.h"

namespace {

// Sign, digits with at most one separator, then optionally "E", "-" and
// digits without leading zeros; returns the number of significant digits.
int CheckShape(std::string_view text, char separator) {
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-')
        ++pos;
    int significant = 0;
    bool leading = true;
    bool point = false;
    int digitsBefore = 0;
    for (; pos < text.size() && text[pos] != 'E'; ++pos) {
        const char c = text[pos];
        if (c == separator && !point && digitsBefore > 0) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digitsBefore;
            if (c != '0')
                leading = false;
            if (!leading)
                ++significant;
        } else {
            std::abort();
        }
    }
    if (digitsBefore == 0 || text.back() == separator)
        std::abort();
    if (pos < text.size()) {
        ++pos;
        if (pos < text.size() && text[pos] == '-')
            ++pos;
        if (pos == text.size() || text[pos] == '0')
            std::abort();
        for (; pos < text.size(); ++pos)
            if (text[pos] < '0' || text[pos] > '9')
                std::abort();
    }
    return significant;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9)
        return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    const char separator = (data[8] & 1) != 0 ? ',' : '.';
    const std::string_view sep(&separator, 1);
    const std::string text = FormatReal(v, sep);

    if (std::isnan(v)) {
        if (text != "NAN")
            std::abort();
        return 0;
    }
    if (std::isinf(v)) {
        if (text != (v > 0 ? "INF" : "-INF"))
            std::abort();
        return 0;
    }
    if (CheckShape(text, separator) > 15)
        std::abort();

    // The value rounded to 15 significant digits the listing's way: exactly to
    // 18 digits first, then half up at the 16th; read back correctly rounded.
    char buffer[64];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v),
                                       std::chars_format::scientific, 17);
    std::uint64_t eighteen = static_cast<std::uint64_t>(buffer[0] - '0');
    for (int i = 2; i < 19; ++i)
        eighteen = eighteen * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
    int exponent = 0;
    const char* exponentText = buffer + 20;
    std::from_chars(*exponentText == '+' ? exponentText + 1 : exponentText, printed.ptr, exponent);
    const std::string rounded =
        std::to_string((eighteen + 500) / 1000) + "e" + std::to_string(exponent - 14);
    double want = 0;
    const auto read = std::from_chars(rounded.data(), rounded.data() + rounded.size(), want);
    const TExtended value = ParseReal(text, sep);
    if (read.ec == std::errc::result_out_of_range && exponent > 0) {
        // The largest doubles round up past the double range: the text is
        // right, and reading it into a double overflows.
        try {
            (void)value.ToDouble();
        } catch (const EOverflow&) {
            return 0;
        }
        std::abort();
    }
    if (std::signbit(v))
        want = -want;
    const double got = value.ToDouble();
    // The reading forms its power of ten in 64 bits: one unit in the last
    // place of latitude.
    if (got != want && std::nextafter(got, want) != want)
        std::abort();
    return 0;
}
