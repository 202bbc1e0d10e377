// The picture of a run's return maps: the Poincare section on the left, x
// across and y up, and the Lorenz map on the right, each maximum of z across
// and the next one up, on the same range both ways.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/poincare_section.h"
#include "core/z_maxima.h"
#include "present/raster/surface.h"

inline constexpr std::int32_t kReturnMapsWidth = 1000;
inline constexpr std::int32_t kReturnMapsHeight = 500;

// Draws on a white surface kReturnMapsWidth x kReturnMapsHeight; separator
// writes the range labels' numbers.
void DrawReturnMaps(const std::vector<TSectionPoint>& section, const std::vector<TZMaximum>& maxima,
                    const std::string& separator, TSurface& surface);
