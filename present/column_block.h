// The test that lets a raster draw a curve against time a block of points at
// a time: whether every point of a block stays in one column on the surface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/surface.h"

// Whether every point of points[0, n) has x equal to column and y in
// [0, height); top and bottom are lowered and raised to the rows of all n
// points whatever the answer.
bool StaysInColumn(const TPoint* points, std::size_t n, std::int32_t column, std::int32_t height,
                   std::int32_t& top, std::int32_t& bottom);
