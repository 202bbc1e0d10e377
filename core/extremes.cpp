// The extremes of a whole run, and the overall ones.
#include "core/extremes.h"

void StartExtremes(const TSample* X1, const TSample* X2, const TSample* X3, TExtremes& extremes) {
    extremes.minX1 = extremes.maxX1 = X1[0].x;
    extremes.minX2 = extremes.maxX2 = X2[0].x;
    extremes.minX3 = extremes.maxX3 = X3[0].x;
}

void FindExtremes(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  TExtremes& extremes) {
    StartExtremes(X1, X2, X3, extremes);
    ExtendExtremes(X1, X2, X3, 1, lastStep, extremes);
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
