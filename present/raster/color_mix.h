// A colour part of the way to another, channel by channel: the 3D view's
// colours along the time and the pale tails of a replay.
#pragma once

#include "present/raster/surface.h"

// from at share 0, to at share 1; each channel from + (to - from) * share,
// rounded to the nearest.
TColor MixColor(TColor from, TColor to, double share);
