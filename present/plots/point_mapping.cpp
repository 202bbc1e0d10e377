// The loops of point_mapping.h, built so that they vectorise: the selects and
// comparisons inside carry no branch.
#include "present/plots/point_mapping.h"

#include <cstdint>

#include "present/plots/plot_scale.h"
#include "present/raster/vector_clones.h"

namespace {

template <bool columnFromTime>
[[gnu::always_inline]] inline bool MapPoints(const TSample* across, TAxisMapping columns,
                                             const TSample* up, TAxisMapping rows, std::size_t n,
                                             TPoint* points) {
    unsigned decided = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double p = (columnFromTime ? across[k].t : across[k].x) * columns.scale;
        const double q = up[k].x * rows.scale;
        TPoint point{};
        decided &= DecidedInDoubles(p + columns.centre, p, point.x) ? 1U : 0U;
        decided &= DecidedInDoubles(q + rows.centre, q, point.y) ? 1U : 0U;
        points[k] = point;
    }
    return decided != 0;
}

}  // namespace

VITRELL_VECTOR_CLONES
bool MapValuesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                       TAxisMapping rows, std::size_t n, TPoint* points) {
    return MapPoints<false>(across, columns, up, rows, n, points);
}

VITRELL_VECTOR_CLONES
bool MapTimesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                      TAxisMapping rows, std::size_t n, TPoint* points) {
    return MapPoints<true>(across, columns, up, rows, n, points);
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
