// The error box's full stop, decided on the UTF-8 text's last code point.
#include "cli/failure_text.h"

#include <cstddef>

std::string FailureText(std::string_view message) {
    std::string text(message);
    if (text.empty()) {
        return text;
    }
    // The last code point starts at the last byte that is not a continuation
    // byte; its lead byte alone says whether it sorts after '.' (0x2E): every
    // multi-byte character does.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    if (static_cast<unsigned char>(text[start]) > '.') {
        text += '.';
    }
    return text;
}
