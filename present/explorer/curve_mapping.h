// The pixels of a view's curve, mapped as the main window maps its plots:
// decided in doubles where that gives the extended mapping's result (see
// DecidedInDoubles), in loops the compiler runs in vectors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/explorer/view_curve.h"
#include "present/plots/point_mapping.h"

// Fill points[0, n) from the curve's points first to first + n - 1 and return
// whether the doubles decided every coordinate; where they did not, the
// points are unspecified.
bool MapCurvePoints(const TViewCurve& curve, std::int64_t first, std::size_t n,
                    TAxisMapping columns, TAxisMapping rows, TPoint* points);

// One point in extended arithmetic, as the main window's plots map it where
// the doubles leave it open; false for a point that is not finite or falls
// beyond the 64-bit range (it is left out of the curve).
bool MapCurvePointExactly(const TViewCurve& curve, std::int64_t i, TAxisMapping columns,
                          TAxisMapping rows, TPoint& point);
