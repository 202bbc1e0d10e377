// The scales of the plots and the mappings from a value to a pixel. Every
// mapping is evaluated in extended precision from doubles, with no rounding
// to double in between, and truncated toward zero; of the 64-bit result the
// low 32 bits are the coordinate.
#pragma once

#include <cfloat>
#include <cstdint>

#include "core/extended.h"

// The scale, in pixels per unit, that brings the larger of max and |min| to
// the border of span: span / (2 max) or span / (2 |min|), whichever is
// smaller. Throws EZeroDivide when max or min is 0 (max first), EOverflow
// when the scale leaves the double range.
double FitScale(double span, double max, double min);

// Truncation toward zero; EInvalidOp outside the signed 64-bit range.
inline std::int32_t PixelOf(TExtended v) {
    // The conversion to a narrower signed type keeps the low 32 bits.
    return static_cast<std::int32_t>(v.TruncToInt64());
}

// The mappings evaluated step by step in extended precision.
inline std::int32_t VerticalPixelExtended(double cY, double v, double sV) {
    return PixelOf(TExtended::FromDouble(cY) -
                   TExtended::FromDouble(v) * TExtended::FromDouble(sV));
}
inline std::int32_t HorizontalPixelExtended(double v, double sH, double cX) {
    return PixelOf(TExtended::FromDouble(v) * TExtended::FromDouble(sH) +
                   TExtended::FromDouble(cX));
}
inline std::int32_t TimePixelExtended(double t, double sT) {
    return PixelOf(TExtended::FromDouble(t) * TExtended::FromDouble(sT) +
                   TExtended::FromDouble(30.0));
}

// A plot maps millions of points, and nearly all of them lie far from a
// pixel boundary. The same two operations in doubles, w = p + c with p the
// rounded product, differ from the extended result by less than
// (|w| + |p|) * 2^-52 plus an underflow's 2^-1074; where no whole number lies
// within that distance of w (taken here with room to spare), both truncate
// alike and pixel is the coordinate. Only the rest goes through the extended
// unit. No branch inside, so that a loop over many points can run in vectors.
inline bool DecidedInDoubles(double w, double p, std::int32_t& pixel) {
    if constexpr (FLT_EVAL_METHOD != 0) {
        return false;  // doubles evaluated wider: the bound above does not hold
    }
    // Clamped to whole numbers, a value beyond 32 bits, infinite or NaN has
    // no fraction, and so is never decided here.
    double safe = w < 0x1p31 - 1 ? w : 0x1p31 - 1;
    safe = safe > -0x1p31 ? safe : -0x1p31;
    const auto whole = static_cast<std::int32_t>(safe);
    const double fraction = __builtin_fabs(safe - whole);  // exact: they differ by < 1
    const double bound = (__builtin_fabs(w) + __builtin_fabs(p)) * 0x1p-50 + 0x1p-1000;
    pixel = whole;
    return (fraction > bound) & (1.0 - fraction > bound);
}

// row = trunc(cY - v * sV)
inline std::int32_t VerticalPixel(double cY, double v, double sV) {
    const double p = v * sV;
    std::int32_t pixel = 0;
    if (__builtin_expect(DecidedInDoubles(cY - p, p, pixel), 1)) {
        return pixel;
    }
    return VerticalPixelExtended(cY, v, sV);
}

// column = trunc(v * sH + cX)
inline std::int32_t HorizontalPixel(double v, double sH, double cX) {
    const double p = v * sH;
    std::int32_t pixel = 0;
    if (__builtin_expect(DecidedInDoubles(p + cX, p, pixel), 1)) {
        return pixel;
    }
    return HorizontalPixelExtended(v, sH, cX);
}

// column = trunc(t * sT + 30): the time 0 lies on column 30.
inline std::int32_t TimePixel(double t, double sT) {
    const double p = t * sT;
    std::int32_t pixel = 0;
    if (__builtin_expect(DecidedInDoubles(p + 30.0, p, pixel), 1)) {
        return pixel;
    }
    return TimePixelExtended(t, sT);
}

// sT = (width - 30) / (lastStep * h), rounded to double once, at the end.
double TimeScale(std::int32_t width, std::int32_t lastStep, double h);
