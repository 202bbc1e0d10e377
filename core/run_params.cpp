// Turning a parameter text into a field of TRunParams.
#include "core/run_params.h"

#include "core/extended.h"
#include "core/parse_real.h"

double ConvertReal(std::string_view text, std::string_view separator) {
    return Dbl(ParseReal(text, separator));
}

std::int32_t ConvertStepCount(std::string_view text, std::string_view separator) {
    const std::int64_t whole = ParseReal(text, separator).TruncToInt64();
    // Two's complement wrap of the low 32 bits, defined since C++20.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole));
}
