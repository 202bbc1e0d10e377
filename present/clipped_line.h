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

// The common case of the plots, without the clipping arithmetic: when both
// ends lie on the grid every pixel between them does too. Walks the line and
// returns true then; returns false, having drawn nothing, otherwise.
template <class TPut>
bool WalkLineWithin(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                    std::int32_t width, std::int32_t height, TPut put) {
    if (x0 < 0 || x0 >= width || y0 < 0 || y0 >= height || x1 < 0 || x1 >= width || y1 < 0 ||
        y1 >= height) {
        return false;
    }
    // Differences of two coordinates on the grid fit 32 bits.
    const std::int32_t dx = x1 - x0;
    const std::int32_t dy = y1 - y0;
    const std::int32_t ax = dx < 0 ? -dx : dx;
    const std::int32_t ay = dy < 0 ? -dy : dy;
    TClippedLine line;
    line.x = x0;
    line.y = y0;
    line.xMajor = ax >= ay;
    const std::int32_t major = line.xMajor ? ax : ay;
    const std::int32_t minor = line.xMajor ? ay : ax;
    line.majorStep = (line.xMajor ? dx : dy) < 0 ? -1 : 1;
    line.minorStep = (line.xMajor ? dy : dx) < 0 ? -1 : 1;
    line.errorStep = 2 * std::int64_t{minor};
    line.errorSpan = 2 * std::int64_t{major};
    line.error = major;  // step 0: (2 * 0 * minor + major) mod 2 major
    line.count = major;
    WalkLine(line, put);
    return true;
}
