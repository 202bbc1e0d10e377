// A view's curve mapped as the main window maps its plots
// (present/plots/point_mapping.h), a point that does not map left out.
#pragma once

#include <cstdint>

#include "present/explorer/view_curve.h"
#include "present/plots/point_mapping.h"

inline TStridedPoints PointsOf(const TViewCurve& curve) {
    return {curve.u, curve.uStride, curve.v, curve.vStride};
}

// Point i in extended arithmetic, as the main window's plots map it where the
// doubles leave it open; false for a point that is not finite or falls
// 2^62 pixels away or more (it is left out of the curve).
inline bool MapCurvePointExactly(const TViewCurve& curve, std::int64_t i, TAxisMapping columns,
                                 TAxisMapping rows, TPoint& point) {
    return MapPointExactly(curve.U(i), curve.V(i), columns, rows, TFailingPoint::kBreaks, point);
}
