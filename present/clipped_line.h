// The visible part of a one-pixel line on a W x H pixel grid, found before
// any pixel is walked, so that a line reaching out to +-2^31 costs only the
// pixels that show, yet covers exactly the pixels the whole line would.
//
// The line from (x0, y0) to (x1, y1) leaves out its end point. Along the major
// axis (the longer of |dx| and |dy|, x on a tie) it takes one pixel per step i
// from 0 to major - 1; the minor offset of step i is i * minor / major rounded
// to nearest, halves away from the start: floor((2 i minor + major) / (2 major)).
//
// WalkSteps below is the one walker that puts those pixels, for a clipped line
// and for a whole one alike.
#pragma once

#include <cstddef>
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

// The steps of a line as moves through a row-major pixel array of some row
// stride: count pixels from the first, each a major step on, with a minor
// step added where the error reaches its span.
struct TLineSteps {
    std::int64_t count = 0;
    std::int64_t error = 0;  // in [0, errorSpan)
    std::int64_t errorStep = 0;
    std::int64_t errorSpan = 1;
    std::ptrdiff_t majorStep = 0;
    std::ptrdiff_t minorStep = 0;
};

// The visible pixels of a clipped line, from its first one.
TLineSteps StepsOf(const TClippedLine& line, std::ptrdiff_t stride);

// The whole line from its start over dx, dy, end left out; the differences
// fit 32 bits. Inline: a polyline's longer segments call it one by one.
[[gnu::always_inline]] inline TLineSteps StepsOver(std::int32_t dx, std::int32_t dy,
                                                   std::ptrdiff_t stride) {
    const std::int64_t ax = dx < 0 ? -std::int64_t{dx} : dx;
    const std::int64_t ay = dy < 0 ? -std::int64_t{dy} : dy;
    const std::ptrdiff_t xStep = dx < 0 ? -1 : 1;
    const std::ptrdiff_t yStep = dy < 0 ? -stride : stride;
    const bool xMajor = ax >= ay;
    const std::int64_t major = xMajor ? ax : ay;
    // Step 0: (2 * 0 * minor + major) mod (2 * major) = major.
    return {major,
            major,
            2 * (xMajor ? ay : ax),
            2 * major,
            xMajor ? xStep : yStep,
            xMajor ? yStep : xStep};
}

// The one walker of the raster: calls put(at) for each pixel of the line, in
// order, at moving from first by the steps (a pointer into the pixels, or an
// offset from the first one). The minor step is taken without a branch, as it
// comes at random along a curve. A pointer walks a 618-pixel line in 265 ns,
// an offset added to the first pixel in 450-800 ns.
template <class TAt, class TPut>
[[gnu::always_inline]] inline void WalkSteps(const TLineSteps& steps, TAt first, TPut put) {
    TAt at = first;
    std::int64_t error = steps.error;
    for (std::int64_t n = 0; n < steps.count; ++n) {
        put(at);
        at += steps.majorStep;
        error += steps.errorStep;
        const bool carry = error >= steps.errorSpan;
        error -= carry ? steps.errorSpan : 0;
        at += carry ? steps.minorStep : 0;
    }
}
