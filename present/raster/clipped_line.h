// The visible part of a one-pixel line on a W x H pixel grid, found before
// any pixel is walked, so that a line reaching out to +-2^31 costs only the
// pixels that show, yet covers exactly the pixels the whole line would.
//
// The line from (x0, y0) to (x1, y1) leaves out its end point. Along the major
// axis (the longer of |dx| and |dy|, x on a tie) it takes one pixel per step i
// from 0 to major - 1; the minor offset of step i is i * minor / major rounded
// to nearest, halves away from the start: floor((2 i minor + major) / (2 major)).
//
// WalkSteps below puts those pixels in order, for a clipped line and a whole
// one alike; WalkFromBothEnds puts a whole line's from both of its ends.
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

// The raster's walker: calls put(at) for each pixel of the line, in
// order, at moving from first by the steps (a pointer into the pixels, or an
// offset from the first one). The minor step is taken without a branch, as it
// comes at random along a curve. A pointer walks a 618-pixel line in 265 ns,
// an offset added to the first pixel in 450-800 ns.
// One pixel on along the line: the major step, and the minor step where the
// error reaches its span.
template <class TAt>
[[gnu::always_inline]] inline void StepOn(const TLineSteps& steps, TAt& at, std::int64_t& error) {
    at += steps.majorStep;
    error += steps.errorStep;
    const bool carry = error >= steps.errorSpan;
    error -= carry ? steps.errorSpan : 0;
    at += carry ? steps.minorStep : 0;
}

template <class TAt, class TPut>
[[gnu::always_inline]] inline void WalkSteps(const TLineSteps& steps, TAt first, TPut put) {
    TAt at = first;
    std::int64_t error = steps.error;
    for (std::int64_t n = 0; n < steps.count; ++n) {
        put(at);
        StepOn(steps, at, error);
    }
}

// A whole line, as WalkSteps walks it, from both ends at once: the pixels
// from the start on and those from the end back meet in the middle. Two
// chains of steps that do not wait on each other take a long segment of a
// curve in fewer cycles than one: a 617-pixel line in 205 ns instead of 305,
// a phase view of 10^6 default steps at 1600 x 1000 in 20 ms instead of 26
// (plots_bench BM_Segment/617; view_bench BM_DrawPhaseCurve halved:0; pairs
// of builds run in turn). The pixels are the same, in another order:
// only for a put that does not depend on it. From the end, step j back has
// the minor offset minor + floor((major - 2 j minor) / (2 major)): its error
// starts at major as the start's does and goes down by errorStep, borrowing
// a minor step back where it drops below zero.
template <class TAt, class TPut>
[[gnu::always_inline]] inline void WalkFromBothEnds(const TLineSteps& steps, TAt first, TPut put) {
    const std::int64_t minor = steps.errorStep / 2;
    TAt front = first;
    TAt back = first + steps.count * steps.majorStep + minor * steps.minorStep;
    std::int64_t frontError = steps.error;
    std::int64_t backError = steps.error;
    for (std::int64_t n = steps.count / 2; n > 0; --n) {
        put(front);
        StepOn(steps, front, frontError);
        back -= steps.majorStep;
        backError -= steps.errorStep;
        const bool borrow = backError < 0;
        backError += borrow ? steps.errorSpan : 0;
        back -= borrow ? steps.minorStep : 0;
        put(back);
    }
    if (steps.count % 2 != 0)
        put(front);
}
