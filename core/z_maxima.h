// The local maxima of z in their order along a run: each against the next is
// the Lorenz map.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sample.h"

struct TZMaximum {
    std::int32_t step;
    double t;
    double z;
};

// Every sample k with first < k < last whose z is above that of sample k - 1
// and not below that of sample k + 1, in order: a flat top counts once, at
// its first sample. The values are the samples' own, not interpolated.
std::vector<TZMaximum> ZMaxima(const TSample* X3, std::int32_t first, std::int32_t last);
