// Nice tick steps and their texts.
#include "present/explorer/view_ticks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// The smallest of 1, 2, 5 times a power of ten at least raw.
double NiceStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw * (1.0 - 1e-12))
            return m * power;
    }
    return 10.0 * power;
}

}  // namespace

std::string TickText(double value, double step, std::string_view separator) {
    char text[64];
    const double magnitude = std::max(std::fabs(value), step);
    if (magnitude >= 1e6 || step < 1e-4) {
        // Enough digits in the mantissa to tell two neighbours apart.
        // Both floors are whole: their difference needs no rounding.
        const int digits = std::clamp(
            static_cast<int>(std::floor(std::log10(magnitude)) - std::floor(std::log10(step))), 0,
            15);
        std::snprintf(text, sizeof text, "%.*e", digits, value);
    } else {
        const int decimals =
            std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 15);
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    std::string out(text);
    // A tick a hair below 0 reads as 0, not -0.
    if (out.starts_with('-') && out.find_first_not_of("-0.e+") == std::string::npos)
        out.erase(0, 1);
    if (const auto point = out.find('.'); point != std::string::npos)
        out.replace(point, 1, separator);
    return out;
}

std::vector<TTick> NiceTicks(double lo, double hi, int maxTicks, std::string_view separator) {
    std::vector<TTick> ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo))
        return ticks;
    maxTicks = std::max(maxTicks, 2);
    // Zoomed out to the largest doubles, the edges' distance is beyond them:
    // then halved before the difference and doubled back last.
    const double room = hi - lo;
    double step = NiceStep(std::isfinite(room) ? room / (maxTicks - 1)
                                               : (hi / 2 - lo / 2) / (maxTicks - 1) * 2);
    // No double is as large as the step: of its multiples only 0 lies in
    // reach, written as at the largest step there is.
    const auto zeroAlone = [&] {
        if (lo <= 0 && hi >= 0)
            ticks.push_back({0.0, TickText(0.0, DBL_MAX, separator)});
        return ticks;
    };
    if (!std::isfinite(step))
        return zeroAlone();
    // A step below the doubles' resolution at these values draws nothing.
    if (!(step > 0) || step < std::max(std::fabs(lo), std::fabs(hi)) * 0x1p-50)
        return ticks;
    auto first = static_cast<long long>(std::ceil(lo / step));
    auto last = static_cast<long long>(std::floor(hi / step));
    // Rounding in the step can leave one too many; a coarser step then.
    while (last - first + 1 > maxTicks) {
        step = NiceStep(step * 1.5);
        if (!std::isfinite(step))
            return zeroAlone();
        first = static_cast<long long>(std::ceil(lo / step));
        last = static_cast<long long>(std::floor(hi / step));
    }
    for (long long i = first; i <= last; ++i) {
        const double value = static_cast<double>(i) * step;
        ticks.push_back({value, TickText(value, step, separator)});
    }
    return ticks;
}
