// The 80-bit extended real (64-bit significand, 15-bit exponent) in which every
// operation of the scheme, the parser and the plot mappings is rounded. Formulas
// use TExtended only; this header picks the machine behind it.
//
// Where long double is the x87 format, the floating-point unit does the work
// (core/extended_x87.h). Elsewhere (aarch64, where long double has 113 bits; a
// compiler whose long double is a double), or when the build asks for
// VITRELL_PORTABLE_EXTENDED, a soft-float of the same format does it
// (core/extended_soft.h), bit for bit the same results.
//
// Failures are found by testing operands and results, never by traps:
//  - a division by zero throws EZeroDivide (EInvalidOp for 0/0);
//  - ToDouble throws EOverflow where the rounded value leaves the double range;
//  - TruncToInt64 throws EInvalidOp outside the signed 64-bit range.
#pragma once

#include <cfloat>

#if defined(VITRELL_TRACE_EXTENDED)
// Tests only: the x87 result, checked against the soft-float on every operation.
#include "core/extended_trace.h"
using TExtended = TTraceExtended;
#elif defined(VITRELL_PORTABLE_EXTENDED) || LDBL_MANT_DIG != 64
#include "core/extended_soft.h"
using TExtended = TSoftExtended;
#else
#include "core/extended_x87.h"
using TExtended = TX87Extended;
#endif

// The rounding to double that the formulas write as dbl(…).
inline double Dbl(TExtended v) {
    return v.ToDouble();
}
// The same rounding for loops that look for an overflow afterwards, in the
// values it leaves: beyond the double range it gives an infinity on the x87
// unit, and fails as Dbl does elsewhere.
inline double DblUnchecked(TExtended v) {
    return v.ToDoubleUnchecked();
}
// a / b for the same loops: a division by zero gives an infinity or NaN on
// the x87 unit, and fails as / does elsewhere.
inline TExtended QuotientUnchecked(TExtended a, TExtended b) {
    return TExtended::DivideUnchecked(a, b);
}
