// ClipLine: the range of steps of a line that land on the grid, computed in
// closed form. Products of coordinate differences reach 2^65, so the bounds
// are worked out in 128-bit integers.
#include "present/raster/clipped_line.h"

#include <algorithm>
#include <limits>

namespace {

__extension__ typedef __int128 TInt128;

bool Fits64(TInt128 v) {
    return v >= std::numeric_limits<std::int64_t>::min() &&
           v <= std::numeric_limits<std::int64_t>::max();
}

// The divisors are at most 2^33; 64-bit division, far cheaper than 128-bit,
// serves whenever the numerator fits as well, as it does for every line
// whose ends lie within a few thousand pixels of the grid.
TInt128 FloorDiv(TInt128 n, TInt128 d) {  // d > 0
    if (Fits64(n)) {
        const auto n64 = static_cast<std::int64_t>(n);
        const auto d64 = static_cast<std::int64_t>(d);
        const std::int64_t q = n64 / d64;
        return (n64 % d64 != 0 && n64 < 0) ? q - 1 : q;
    }
    const TInt128 q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

TInt128 CeilDiv(TInt128 n, TInt128 d) {  // d > 0
    if (Fits64(n)) {
        const auto n64 = static_cast<std::int64_t>(n);
        const auto d64 = static_cast<std::int64_t>(d);
        const std::int64_t q = n64 / d64;
        return (n64 % d64 != 0 && n64 > 0) ? q + 1 : q;
    }
    const TInt128 q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

// The steps i for which start + step * i lies in [0, size - 1].
void LimitByAxis(std::int64_t start, std::int64_t step, std::int64_t size, std::int64_t& first,
                 std::int64_t& last) {
    if (step > 0) {
        first = std::max(first, -start);
        last = std::min(last, size - 1 - start);
    } else {
        first = std::max(first, start - (size - 1));
        last = std::min(last, start);
    }
}

}  // namespace

TClippedLine ClipLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      std::int32_t width, std::int32_t height) {
    TClippedLine line;
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    if ((ax == 0 && ay == 0) || width <= 0 || height <= 0) {
        return line;  // a line of no length draws nothing
    }
    line.xMajor = ax >= ay;
    const std::int64_t major = line.xMajor ? ax : ay;
    const std::int64_t minor = line.xMajor ? ay : ax;
    const std::int64_t majorStart = line.xMajor ? x0 : y0;
    const std::int64_t minorStart = line.xMajor ? y0 : x0;
    const std::int64_t majorSize = line.xMajor ? width : height;
    const std::int64_t minorSize = line.xMajor ? height : width;
    const std::int64_t majorDelta = line.xMajor ? dx : dy;
    const std::int64_t minorDelta = line.xMajor ? dy : dx;
    line.majorStep = majorDelta < 0 ? -1 : 1;
    line.minorStep = minorDelta < 0 ? -1 : 1;
    line.errorStep = 2 * minor;
    line.errorSpan = 2 * major;

    std::int64_t first = 0;
    std::int64_t last = major - 1;
    LimitByAxis(majorStart, line.majorStep, majorSize, first, last);
    if (first > last) {
        return line;
    }

    // The minor offset of step i must lie in [low, high] for the pixel to show.
    std::int64_t low = 0;
    std::int64_t high = 0;
    if (line.minorStep > 0) {
        low = -minorStart;
        high = minorSize - 1 - minorStart;
    } else {
        low = minorStart - (minorSize - 1);
        high = minorStart;
    }
    if (minor == 0) {
        // The offset stays 0 all along.
        if (low > 0 || high < 0) {
            return line;
        }
    } else {
        // offset(i) = floor((2 i minor + major) / (2 major)) grows with i:
        // offset(i) >= low  <=>  i >= ceil((2 major low - major) / (2 minor)),
        // offset(i) <= high <=>  i <= floor((2 major (high + 1) - major - 1) / (2 minor)).
        const TInt128 twoMajor = TInt128{2} * major;
        const TInt128 twoMinor = TInt128{2} * minor;
        const TInt128 lowStep = CeilDiv(twoMajor * low - major, twoMinor);
        const TInt128 highStep = FloorDiv(twoMajor * (TInt128{high} + 1) - major - 1, twoMinor);
        if (lowStep > last || highStep < first) {
            return line;
        }
        // Both bounds were checked against [first, last], so the narrowed
        // range fits 64 bits even where a bound itself does not.
        first = static_cast<std::int64_t>(std::max<TInt128>(first, lowStep));
        last = static_cast<std::int64_t>(std::min<TInt128>(last, highStep));
        if (first > last) {
            return line;
        }
    }

    // numerator >= 0, so its floor quotient and remainder are the plain ones.
    const TInt128 numerator = TInt128{2} * first * minor + major;
    const auto offset = static_cast<std::int64_t>(FloorDiv(numerator, line.errorSpan));
    line.error = static_cast<std::int64_t>(numerator - TInt128{offset} * line.errorSpan);
    const auto majorPixel = static_cast<std::int32_t>(majorStart + line.majorStep * first);
    const auto minorPixel = static_cast<std::int32_t>(minorStart + line.minorStep * offset);
    line.x = line.xMajor ? majorPixel : minorPixel;
    line.y = line.xMajor ? minorPixel : majorPixel;
    line.count = last - first + 1;
    return line;
}

TLineSteps StepsOf(const TClippedLine& line, std::ptrdiff_t stride) {
    const std::ptrdiff_t major = line.majorStep;
    const std::ptrdiff_t minor = line.minorStep;
    return {line.count,
            line.error,
            line.errorStep,
            line.errorSpan,
            line.xMajor ? major : major * stride,
            line.xMajor ? minor * stride : minor};
}
