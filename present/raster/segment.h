// A line with both of its ends drawn: the surface's LineTo leaves out the
// pixel it ends on, as the plots' lines always have, so a segment drawn
// alone sets that pixel first.
#pragma once

#include <cstdint>

#include "present/raster/surface.h"

// The pen draws the line, color its end pixel: the same colour as a rule.
void DrawSegment(TSurface& surface, TPoint a, TPoint b, TColor color);
inline void DrawSegment(TSurface& surface, std::int32_t ax, std::int32_t ay, std::int32_t bx,
                        std::int32_t by, TColor color) {
    DrawSegment(surface, TPoint{ax, ay}, TPoint{bx, by}, color);
}
