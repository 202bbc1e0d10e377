// A curve against time drawn column by column: once its points outnumber the
// surface's columns 4 times, each column gets one vertical line from the
// extremes of the points in it, and the segment from the last point of one
// column to the first of the next. The exact drawing's pixels are the same:
// the points of a column come one after the other (u never goes back), so
// their segments cover the rows between their extremes and nothing else, and
// the row mapping keeps the order of v, so the extremes' rows are the rows'
// extremes. It exists for speed: 10^7 steps at 1600x1000 drawn in 25 ms
// instead of 271, 10^6 in 14.7 instead of 34.0 (view_bench, exact:0 against
// exact:1, medians of 3).
#pragma once

#include "present/explorer/view_curve.h"
#include "present/explorer/view_frame.h"
#include "present/raster/surface.h"

// False, with nothing drawn, for a curve not drawn this way: dots, one
// without a summary or with other strides, u going back or a value not
// finite, too few points in the frame's columns, or a point beyond 2^29
// pixels.
bool DrawTimeColumns(TSurface& surface, const TViewFrame& frame, const TViewCurve& curve);
