// The visible part of a one-pixel line on a W x H pixel grid, found before
// any pixel is walked, so that a line reaching out to +-2^31 costs only the
// pixels that show, yet covers exactly the pixels the whole line would.
//
// The line from (x0, y0) to (x1, y1) leaves out its end point. Along the major
// axis (the longer of |dx| and |dy|, x on a tie) it takes one pixel per step i
// from 0 to major - 1; the minor offset of step i is i * minor / major rounded
// to nearest, halves away from the start: floor((2 i minor + major) / (2 major)).
#pragma once

#include <cstdint>

struct TClippedLine {
    std::int64_t count = 0;  // visible pixels; 0 when nothing shows
    std::int32_t x = 0;      // the first visible pixel
    std::int32_t y = 0;
    bool xMajor = true;
    std::int32_t majorStep = 0;  // +1 or -1 along the major axis
    std::int32_t minorStep = 0;  // +1 or -1 along the minor axis
    std::int64_t error = 0;      // remainder of 2 i minor + major, in [0, errorSpan)
    std::int64_t errorStep = 0;  // 2 * minor
    std::int64_t errorSpan = 1;  // 2 * major
};

TClippedLine ClipLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      std::int32_t width, std::int32_t height);

// Calls put(x, y) for every visible pixel of the line, in order from its start.
template <class TPut>
void WalkLine(const TClippedLine& line, TPut put) {
    // Only pixels that show are walked, so the coordinates stay within the
    // grid and never wrap. One loop per major axis keeps the test out of it.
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
