// The curve mapping's loops: one with the strides of the run's samples fixed
// at compile time, so that it runs in vectors, and one for any strides.
#include "present/explorer/curve_mapping.h"

#include <cmath>

#include "present/plots/plot_scale.h"
#include "present/raster/vector_clones.h"

namespace {

template <std::ptrdiff_t kStride>
[[gnu::always_inline]] inline bool MapPoints(const double* u, std::ptrdiff_t uStride,
                                             const double* v, std::ptrdiff_t vStride,
                                             TAxisMapping columns, TAxisMapping rows, std::size_t n,
                                             TPoint* points) {
    if constexpr (kStride != 0) {
        uStride = kStride;
        vStride = kStride;
    }
    unsigned decided = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double p = u[static_cast<std::ptrdiff_t>(k) * uStride] * columns.scale;
        const double q = v[static_cast<std::ptrdiff_t>(k) * vStride] * rows.scale;
        TPoint point{};
        decided &= DecidedInDoubles(p + columns.centre, p, point.x) ? 1U : 0U;
        decided &= DecidedInDoubles(q + rows.centre, q, point.y) ? 1U : 0U;
        points[k] = point;
    }
    return decided != 0;
}

VITRELL_VECTOR_CLONES
bool MapSamplePoints(const double* u, const double* v, TAxisMapping columns, TAxisMapping rows,
                     std::size_t n, TPoint* points) {
    return MapPoints<2>(u, 2, v, 2, columns, rows, n, points);
}

bool MapAnyPoints(const double* u, std::ptrdiff_t uStride, const double* v, std::ptrdiff_t vStride,
                  TAxisMapping columns, TAxisMapping rows, std::size_t n, TPoint* points) {
    return MapPoints<0>(u, uStride, v, vStride, columns, rows, n, points);
}

// trunc(w * s + c): decided in doubles where they can, as the batch does,
// else in extended arithmetic, where it fits 64 bits. A batch the doubles
// leave open at one point comes here for all of them: on the time view,
// where many times fall near a column's edge, going to the extended unit at
// once took 17 % of a redraw (perf); this way the time view of 10^6 points
// redraws in 30.6 ms of CPU time instead of 34.7 (view_bench, medians of 3
// back-to-back pairs on a loaded machine).
bool ExactPixel(double w, TAxisMapping m, std::int32_t& pixel) {
    if (!std::isfinite(w))
        return false;
    const double p = w * m.scale;
    if (DecidedInDoubles(p + m.centre, p, pixel))
        return true;
    const TExtended e =
        TExtended::FromDouble(w) * TExtended::FromDouble(m.scale) + TExtended::FromDouble(m.centre);
    const double d = Dbl(e);
    if (!(std::fabs(d) < 0x1p62))
        return false;
    pixel = PixelOf(e);
    return true;
}

}  // namespace

bool MapCurvePoints(const TViewCurve& curve, std::int64_t first, std::size_t n,
                    TAxisMapping columns, TAxisMapping rows, TPoint* points) {
    const double* u = curve.u + first * curve.uStride;
    const double* v = curve.v + first * curve.vStride;
    if (curve.uStride == 2 && curve.vStride == 2)
        return MapSamplePoints(u, v, columns, rows, n, points);
    return MapAnyPoints(u, curve.uStride, v, curve.vStride, columns, rows, n, points);
}

bool MapCurvePointExactly(const TViewCurve& curve, std::int64_t i, TAxisMapping columns,
                          TAxisMapping rows, TPoint& point) {
    // row = trunc(v * (-sV) + cY) is the main window's trunc(cY - v * sV):
    // the negation is exact in every format.
    return ExactPixel(curve.U(i), columns, point.x) && ExactPixel(curve.V(i), rows, point.y);
}
