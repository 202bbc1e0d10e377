// What a view whose frame is on the move draws of its curves, so that it
// follows the pointer at 60 frames a second however long the run; once the
// frame rests, the view draws every point again.
#pragma once

#include <cstdint>
#include <vector>

#include "present/explorer/view_curve.h"

// Points of lines a moving frame draws point by point at most: 400,000
// points of a phase view take about 11 ms at 1600 x 1000 (view_bench,
// BM_DrawView moving:1).
inline constexpr std::int64_t kPreviewPoints = 400'000;
// Stretches of consecutive points kept of each line that is cut.
inline constexpr std::int64_t kPreviewStretches = 64;

// The curves for a moving frame, with about limit points in all in the lines
// that are cut. A line against time with its blocks' extremes stays whole:
// drawn by pixel columns, its cost hardly grows with its points. Any other
// line longer than its share of limit keeps kPreviewStretches evenly spaced
// stretches of consecutive points, from its first point to its last: joined
// points stay as close as in the whole line, so the stretches draw about as
// many pixels a point as it does and look like it, where every k-th point
// would join points k steps apart by long chords (10^7 default steps thinned
// so drew in 95 ms, in stretches in 11.5). Dots and curves picked by step stay
// whole. False, and preview untouched, when no line is cut.
bool PreviewCurves(const std::vector<TViewCurve>& curves, std::int64_t limit,
                   std::vector<TViewCurve>& preview);
