// The smallest and largest value of each variable over samples 0 to lastStep,
// and of all three together.
#pragma once

#include <cstdint>

#include "core/sample.h"

struct TExtremes {
    double minX1, maxX1;
    double minX2, maxX2;
    double minX3, maxX3;
    double minAll, maxAll;
};

// Fills minX1 to maxX3; lastStep is at least 1.
void FindExtremes(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  TExtremes& extremes);
// Fills minAll and maxAll from the per-variable extremes.
void FindOverallExtremes(TExtremes& extremes);
