// The two black axes of a plot with their arrow heads and labels.
#pragma once

#include <cstdint>
#include <string_view>

#include "present/raster/surface.h"

// The horizontal axis along row H div 2 with its arrow head at the right
// border and hLabel beside it; the vertical axis down column axisX with its
// arrow head at the top and vLabel beside it. Leaves the pen black.
void DrawAxes(TSurface& surface, std::int32_t axisX, std::string_view hLabel,
              std::string_view vLabel);
