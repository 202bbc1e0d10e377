// The eight numbers of a run, converted from the edits' texts at every run.
#pragma once

#include <cstdint>
#include <string_view>

struct TRunParams {
    double q;            // coefficient of dx/dt = q(y - x)
    double r;            // coefficient of dy/dt = rx - y - xz
    double b;            // coefficient of dz/dt = xy - bz
    double h;            // integration step: the time between two samples
    std::int32_t steps;  // number of steps; any value, even 0 or negative
    double x0;
    double y0;
    double z0;
};

// ParseReal rounded to double: EConvertError for a text that is not a number,
// EOverflow beyond the double range; subnormal or zero below it.
double ConvertReal(std::string_view text, std::string_view separator);

// ParseReal truncated toward zero (from the extended value, not its double),
// keeping the low 32 bits as a signed count: 2^32 + 1 gives 1, 2^31 gives
// -2^31. EInvalidOp outside the signed 64-bit range.
std::int32_t ConvertStepCount(std::string_view text, std::string_view separator);
