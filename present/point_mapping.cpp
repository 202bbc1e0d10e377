// The loops of point_mapping.h. Built so that they vectorise: the selects and
// comparisons inside carry no branch, and on x86-64 a second copy for AVX2 is
// chosen at load time where the processor has it; both copies compute the
// same IEEE operations, so their results are identical.
#include "present/point_mapping.h"

#include <cstdint>

#include "present/plot_scale.h"

#if defined(__x86_64__) && defined(__ELF__)
#define VITRELL_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define VITRELL_VECTOR_CLONES
#endif

namespace {

template <bool fromTime, bool toRow>
[[gnu::always_inline]] inline bool MapAll(const TSample* samples, std::size_t n, double scale,
                                          double centre, TPoint* points) {
    unsigned decided = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const double p = (fromTime ? samples[k].t : samples[k].x) * scale;
        std::int32_t pixel = 0;
        decided &= DecidedInDoubles(p + centre, p, pixel) ? 1U : 0U;
        (toRow ? points[k].y : points[k].x) = pixel;
    }
    return decided != 0;
}

}  // namespace

VITRELL_VECTOR_CLONES
bool MapValuesToColumns(const TSample* samples, std::size_t n, double scale, double centre,
                        TPoint* points) {
    return MapAll<false, false>(samples, n, scale, centre, points);
}

VITRELL_VECTOR_CLONES
bool MapValuesToRows(const TSample* samples, std::size_t n, double scale, double centre,
                     TPoint* points) {
    return MapAll<false, true>(samples, n, scale, centre, points);
}

VITRELL_VECTOR_CLONES
bool MapTimesToColumns(const TSample* samples, std::size_t n, double scale, double centre,
                       TPoint* points) {
    return MapAll<true, false>(samples, n, scale, centre, points);
}
