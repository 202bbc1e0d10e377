// Shortest round-trip text through std::to_chars.
#include "cli/shortest_text.h"

#include <array>
#include <charconv>

std::string ShortestText(double v, std::string_view separator) {
    // The longest shortest form of a double, such as "-2.2250738585072014e-308", has 24
    // characters, so 32 always suffice and the result's error code needs no check.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    std::string text;
    for (const char* c = buffer.data(); c != result.ptr; ++c) {
        if (*c == '.') {
            text += separator;
        } else {
            text += *c;
        }
    }
    return text;
}
