// The text of a number in the listing: the general format with 15 significant
// digits, in fixed form for magnitudes from 0.0001 to 999999999999999 and in
// exponent form otherwise.
#pragma once

#include <string>
#include <string_view>

// separator is the decimal separator to write, one character (UTF-8).
std::string FormatReal(double v, std::string_view separator);
