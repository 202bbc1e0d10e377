// The Poincare section of a run: where the trajectory crosses a plane of
// constant z upwards, each point interpolated between its two samples.
#pragma once

#include <cstdint>
#include <vector>

#include "core/sample.h"

struct TSectionPoint {
    double x;
    double y;
    std::int32_t step;  // the step that crosses: samples step - 1 and step lie about the plane
    double t;           // the time of the crossing
};

// The plane of the Lorenz section: z = r - 1, through the two fixed points
// off the origin.
inline double SectionLevel(double r) {
    return r - 1.0;
}

// Every step k from first + 1 to last with z below level at sample k - 1 and
// at or above it at sample k, in order. The point lies a share
// s = (level - z(k-1)) / (z(k) - z(k-1)) of the way from sample k - 1 to
// sample k, in x, y and t alike; with s in (0, 1] it never leaves the step.
std::vector<TSectionPoint> PoincareSection(const TSample* X1, const TSample* X2, const TSample* X3,
                                           std::int32_t first, std::int32_t last, double level);
