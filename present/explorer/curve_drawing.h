// An explorer view's curves, drawn as the main window draws a plot's curve.
#pragma once

#include <cstdint>
#include <span>

#include "present/explorer/view_curve.h"
#include "present/explorer/view_frame.h"
#include "present/raster/surface.h"

// Points mapped at a time: enough that the call per batch does not count. A
// curve is halved at a multiple of it.
inline constexpr std::int64_t kCurveBatch = 16384;
// Points from which a line on the in-memory raster is drawn in two halves on
// two threads, when the raster has no more than twice as many pixels.
inline constexpr std::int64_t kHalvedPoints = 1 << 18;

// The curves alone, in order, each through its points as the main window
// draws a plot's curve: the pen moves to the first point, then takes each
// next point as TSurface::PolylineTo does. Points that add no pixel are left
// out (one that repeats the pixel before it, one beyond the surface on the
// same side as its neighbours). Dots get their pixel each.
//
// A long line or set of dots on a TRasterSurface is drawn in two halves at
// once, the later half on a layer laid over the surface: one colour's pixels
// are the same in any order, so the picture is the same pixel for pixel
// (10^6 default steps of a phase view at 1600 x 1000 in 16.5 ms instead of
// 26.4, 10^7 in 140 instead of 260, with the second core free; view_bench
// BM_DrawPhaseCurve, medians of 5 interleaved). halvedFrom: the points from
// which a curve is halved (tests set it low).
void DrawViewCurves(TSurface& surface, const TViewFrame& frame, std::span<const TViewCurve> curves,
                    std::int64_t halvedFrom = kHalvedPoints);
