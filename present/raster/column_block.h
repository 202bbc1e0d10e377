// Tests that let a raster draw a block of points in a tighter loop: whether
// every point of a block stays in one column on the surface, or just on it.
// Without them the plots of 10^6 steps take 1.19 and 1.10 times as long
// (plots_bench; see the note atop present/plots/plots.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/raster/surface.h"

// Whether every point of points[0, n) has x equal to column and y in
// [0, height); top and bottom are lowered and raised to the rows of all n
// points whatever the answer.
bool StaysInColumn(const TPoint* points, std::size_t n, std::int32_t column, std::int32_t height,
                   std::int32_t& top, std::int32_t& bottom);

// Whether every point of points[0, n) lies on a width x height surface.
bool AllOnSurface(const TPoint* points, std::size_t n, std::int32_t width, std::int32_t height);
