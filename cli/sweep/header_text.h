// The texts a sweep's record names in its header, one line of
// tab-separated fields: a backslash, tab, line break and every other control
// character written as an escape, so that any typed text stays on its line.
#pragma once

#include <string>

// The text with its control characters and backslashes escaped.
std::string EscapedHeaderText(const std::string& text);

// The text an escaped one stands for; EUsage naming path where an escape is
// broken.
std::string UnescapedHeaderText(const std::string& text, const std::string& path);
