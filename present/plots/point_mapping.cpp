// The loops of point_mapping.h, built so that they vectorise: the selects and
// comparisons inside carry no branch.
#include "present/plots/point_mapping.h"

#include <cmath>

#include "present/plots/plot_scale.h"
#include "present/raster/vector_clones.h"

namespace {

// kStride, where not 0, fixes both strides at compile time, so that the loop
// runs in vectors.
template <std::ptrdiff_t kStride>
[[gnu::always_inline]] inline bool MapPoints(TStridedPoints from, TAxisMapping columns,
                                             TAxisMapping rows, std::size_t n, TPoint* points) {
    if constexpr (kStride != 0) {
        from.uStride = kStride;
        from.vStride = kStride;
    }
    unsigned decided = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double p = from.u[static_cast<std::ptrdiff_t>(k) * from.uStride] * columns.scale;
        const double q = from.v[static_cast<std::ptrdiff_t>(k) * from.vStride] * rows.scale;
        TPoint point{};
        decided &= DecidedInDoubles(p + columns.centre, p, point.x) ? 1U : 0U;
        decided &= DecidedInDoubles(q + rows.centre, q, point.y) ? 1U : 0U;
        points[k] = point;
    }
    return decided != 0;
}

constexpr std::ptrdiff_t kSampleStride = sizeof(TSample) / sizeof(double);

VITRELL_VECTOR_CLONES
bool MapSamplePoints(const TStridedPoints& from, TAxisMapping columns, TAxisMapping rows,
                     std::size_t n, TPoint* points) {
    return MapPoints<kSampleStride>(from, columns, rows, n, points);
}

bool MapAnyPoints(const TStridedPoints& from, TAxisMapping columns, TAxisMapping rows,
                  std::size_t n, TPoint* points) {
    return MapPoints<0>(from, columns, rows, n, points);
}

// trunc(w * s + c) in extended arithmetic, where it fits 64 bits; first in
// doubles, where they decide, as the batch does. A batch the doubles leave
// open at one point comes here for all of them: on the time view, where many
// times fall near a column's edge, going to the extended unit at once took
// 17 % of a redraw (perf); this way the time view of 10^6 points redraws in
// 30.6 ms of CPU time instead of 34.7 (view_bench, medians of 3 back-to-back
// pairs on a loaded machine).
bool PixelIfNear(double w, TAxisMapping m, std::int32_t& pixel) {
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

bool MapStridedPoints(const TStridedPoints& from, TAxisMapping columns, TAxisMapping rows,
                      std::size_t n, TPoint* points) {
    if (from.uStride == kSampleStride && from.vStride == kSampleStride)
        return MapSamplePoints(from, columns, rows, n, points);
    return MapAnyPoints(from, columns, rows, n, points);
}

bool MapValuesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                       TAxisMapping rows, std::size_t n, TPoint* points) {
    return MapSamplePoints({&across->x, kSampleStride, &up->x, kSampleStride}, columns, rows, n,
                           points);
}

bool MapTimesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                      TAxisMapping rows, std::size_t n, TPoint* points) {
    return MapSamplePoints({&across->t, kSampleStride, &up->x, kSampleStride}, columns, rows, n,
                           points);
}

VITRELL_VECTOR_CLONES
bool MapValuesInColumn(std::int32_t column, const TSample* up, TAxisMapping rows, std::size_t n,
                       TPoint* points) {
    unsigned decided = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double q = up[k].x * rows.scale;
        TPoint point{column, 0};
        decided &= DecidedInDoubles(q + rows.centre, q, point.y) ? 1U : 0U;
        points[k] = point;
    }
    return decided != 0;
}

bool MapPointExactly(double u, double v, TAxisMapping columns, TAxisMapping rows,
                     TFailingPoint failing, TPoint& point) {
    if (failing == TFailingPoint::kBreaks)
        return PixelIfNear(u, columns, point.x) && PixelIfNear(v, rows, point.y);
    // trunc(v * s + c) is the column's mapping, and the row's with s = -sV.
    point.x = HorizontalPixel(u, columns.scale, columns.centre);
    point.y = HorizontalPixel(v, rows.scale, rows.centre);
    return true;
}
