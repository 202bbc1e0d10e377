// Whether a text can be the decimal separator: one character that no number
// text of the program reads or writes, and that breaks no line of its output.
#pragma once

#include <optional>
#include <string>

// Why text cannot be the decimal separator, as a usage error words it, or
// nothing when it can: text must be one well-formed UTF-8 character of
// Unicode's punctuation or symbols, and no sign, dash or ':'.
std::optional<std::string> SeparatorProblem(const std::string& text);
