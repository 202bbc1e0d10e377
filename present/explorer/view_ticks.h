// The numbered marks along an explorer view's axes: round values (1, 2 or 5
// times a power of ten) that follow the zoom, and their short texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TTick {
    double value;
    std::string text;
};

// The round values in [lo, hi] a step apart, the step the smallest of 1, 2, 5
// times a power of ten that leaves at most maxTicks of them (at least 2
// asked). Each value is its index times the step, so 0 is exactly 0 and no
// error builds up along the axis. None when the range is empty or not finite.
// separator: the decimal separator to write, as the listing writes it.
std::vector<TTick> NiceTicks(double lo, double hi, int maxTicks, std::string_view separator);

// The text of a tick value a step apart from its neighbours: as many decimals
// as the step needs, and the exponent form where fixed digits would run long
// (values from 10^6 up, steps below 10^-4).
std::string TickText(double value, double step, std::string_view separator);
