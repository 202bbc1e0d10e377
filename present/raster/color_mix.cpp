// The mix, one 8-bit channel at a time.
#include "present/raster/color_mix.h"

#include <cmath>

TColor MixColor(TColor from, TColor to, double share) {
    TColor mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        mixed |= static_cast<TColor>(std::lround(a + (b - a) * share)) << shift;
    }
    return mixed;
}
