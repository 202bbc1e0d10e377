// The maxima found by comparing each sample with its two neighbours.
#include "core/z_maxima.h"

std::vector<TZMaximum> ZMaxima(const TSample* X3, std::int32_t first, std::int32_t last) {
    std::vector<TZMaximum> maxima;
    for (std::int32_t k = first + 1; k < last; ++k) {
        if (X3[k].x > X3[k - 1].x && X3[k].x >= X3[k + 1].x)
            maxima.push_back({k, X3[k].t, X3[k].x});
    }
    return maxima;
}
