// The header's escapes, one way and back.
#include "cli/sweep/header_text.h"

#include <charconv>

#include "cli/usage_error.h"

std::string EscapedHeaderText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        // Compared as unsigned: where char is signed, the bytes of a UTF-8 letter are negative and
        // would pass for control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            escaped += "\\x";
            // Always two digits, high half first, so byte 0x1F becomes \x1F; the reader counts on
            // exactly two.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// One pass from left to right, each escape consumed whole: an escaped backslash followed by t
// gives a backslash and a t, not a tab.
std::string UnescapedHeaderText(const std::string& text, const std::string& path) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end yields a null character here, which matches no escape and so
        // ends in the throw.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\' || next == 't' || next == 'n' || next == 'r') {
            plain += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < text.size()) {
            unsigned value = 0;
            const char* from = text.data() + i + 2;
            // Both characters must be hex digits: for "4G" the parse stops after the 4, short of
            // from + 2, and the escape counts as broken.
            if (std::from_chars(from, from + 2, value, 16).ptr != from + 2)
                throw EUsage(path + ": its header holds a broken escape");
            plain += static_cast<char>(value);
            i += 3;
        } else {
            throw EUsage(path + ": its header holds a broken escape");
        }
    }
    return plain;
}
