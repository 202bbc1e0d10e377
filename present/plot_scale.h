// The scales of the plots and the mappings from a value to a pixel. Every
// mapping is evaluated in extended precision from doubles, with no rounding
// to double in between, and truncated toward zero; of the 64-bit result the
// low 32 bits are the coordinate.
#pragma once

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

// row = trunc(cY - v * sV)
inline std::int32_t VerticalPixel(double cY, double v, double sV) {
    return PixelOf(TExtended::FromDouble(cY) -
                   TExtended::FromDouble(v) * TExtended::FromDouble(sV));
}

// column = trunc(v * sH + cX)
inline std::int32_t HorizontalPixel(double v, double sH, double cX) {
    return PixelOf(TExtended::FromDouble(v) * TExtended::FromDouble(sH) +
                   TExtended::FromDouble(cX));
}

// column = trunc(t * sT + 30): the time 0 lies on column 30.
inline std::int32_t TimePixel(double t, double sT) {
    return PixelOf(TExtended::FromDouble(t) * TExtended::FromDouble(sT) +
                   TExtended::FromDouble(30.0));
}

// sT = (width - 30) / (lastStep * h), rounded to double once, at the end.
double TimeScale(std::int32_t width, std::int32_t lastStep, double h);
