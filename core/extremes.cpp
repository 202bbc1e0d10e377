// One pass over samples 0 to lastStep. The comparisons are strict, so a tie
// keeps the earliest value; that only shows with -0 against +0.
#include "core/extremes.h"

void FindExtremes(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  TExtremes& extremes) {
    extremes.minX1 = extremes.maxX1 = X1[0].x;
    extremes.minX2 = extremes.maxX2 = X2[0].x;
    extremes.minX3 = extremes.maxX3 = X3[0].x;
    for (std::int32_t i = 1; i <= lastStep; ++i) {
        if (X1[i].x < extremes.minX1)
            extremes.minX1 = X1[i].x;
        if (X1[i].x > extremes.maxX1)
            extremes.maxX1 = X1[i].x;
        if (X2[i].x < extremes.minX2)
            extremes.minX2 = X2[i].x;
        if (X2[i].x > extremes.maxX2)
            extremes.maxX2 = X2[i].x;
        if (X3[i].x < extremes.minX3)
            extremes.minX3 = X3[i].x;
        if (X3[i].x > extremes.maxX3)
            extremes.maxX3 = X3[i].x;
    }
}

// On a tie the earlier candidate stays, in the order X1, X2, X3.
void FindOverallExtremes(TExtremes& extremes) {
    extremes.minAll = extremes.minX1;
    if (extremes.minX2 < extremes.minAll)
        extremes.minAll = extremes.minX2;
    if (extremes.minX3 < extremes.minAll)
        extremes.minAll = extremes.minX3;
    extremes.maxAll = extremes.maxX1;
    if (extremes.maxX2 > extremes.maxAll)
        extremes.maxAll = extremes.maxX2;
    if (extremes.maxX3 > extremes.maxAll)
        extremes.maxAll = extremes.maxX3;
}
