// ParseReal: the one reading of a parameter text as a number, with the
// decimal separator current at the moment of the call.
#pragma once

#include <string_view>

#include "core/extended.h"

// Reads blanks (spaces only), an optional sign, digits with at most one
// decimal separator, an optional exponent and trailing blanks, and returns the
// value with a 64-bit significand. Throws EConvertError, with the whole text in
// its message, when the text is not a number or its value is beyond the
// extended range. The separator is one UTF-8 character, possibly multi-byte.
// Never returns an infinity or a NaN; a value below the extended range is zero.
TExtended ParseReal(std::string_view text, std::string_view separator);
