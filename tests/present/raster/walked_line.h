// The pixels of a clipped line by coordinates, one step at a time with a
// branch per minor step: the plain walk the tests hold the raster's offset
// walker and its short-line table against.
#pragma once

#include <cstdint>

#include "present/raster/clipped_line.h"

// Calls put(x, y) for every visible pixel of the line, in order from its start.
template <class TPut>
void WalkLine(const TClippedLine& line, TPut put) {
    // Only pixels that show are walked, so the coordinates stay within the
    // grid and never wrap.
    std::int32_t major = line.xMajor ? line.x : line.y;
    std::int32_t minor = line.xMajor ? line.y : line.x;
    std::int64_t error = line.error;
    for (std::int64_t n = 0; n < line.count; ++n) {
        if (line.xMajor) {
            put(major, minor);
        } else {
            put(minor, major);
        }
        major += line.majorStep;
        error += line.errorStep;
        if (error >= line.errorSpan) {
            error -= line.errorSpan;
            minor += line.minorStep;
        }
    }
}
