// The smallest and largest value of each variable over samples 0 to lastStep,
// and of all three together. The comparisons are strict, so a tie keeps the
// earliest value; that only shows with -0 against +0.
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
// The same search in parts: StartExtremes takes sample 0, then ExtendExtremes
// goes on over samples first to last, first > 0, in order. Parts that follow
// each other give exactly what FindExtremes gives over their whole range.
void StartExtremes(const TSample* X1, const TSample* X2, const TSample* X3, TExtremes& extremes);
inline void ExtendExtremes(const TSample* X1, const TSample* X2, const TSample* X3,
                           std::int32_t first, std::int32_t last, TExtremes& extremes) {
    // In locals, and as selects rather than branches: the six chains run side
    // by side, and the stores into extremes cannot alias the samples.
    double minX1 = extremes.minX1, maxX1 = extremes.maxX1;
    double minX2 = extremes.minX2, maxX2 = extremes.maxX2;
    double minX3 = extremes.minX3, maxX3 = extremes.maxX3;
    for (std::int32_t i = first; i <= last; ++i) {
        minX1 = X1[i].x < minX1 ? X1[i].x : minX1;
        maxX1 = X1[i].x > maxX1 ? X1[i].x : maxX1;
        minX2 = X2[i].x < minX2 ? X2[i].x : minX2;
        maxX2 = X2[i].x > maxX2 ? X2[i].x : maxX2;
        minX3 = X3[i].x < minX3 ? X3[i].x : minX3;
        maxX3 = X3[i].x > maxX3 ? X3[i].x : maxX3;
    }
    extremes.minX1 = minX1;
    extremes.maxX1 = maxX1;
    extremes.minX2 = minX2;
    extremes.maxX2 = maxX2;
    extremes.minX3 = minX3;
    extremes.maxX3 = maxX3;
}
// Fills minAll and maxAll from the per-variable extremes.
void FindOverallExtremes(TExtremes& extremes);
