// One curve of an explorer view in the data's own units: n points (u, v),
// read in place with strides, so a view of a run's samples copies nothing
// (u = &X2[0].x with a stride of 2 doubles, or &X1[0].t for the time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "present/raster/surface.h"

class TCurveSummary;

struct TViewCurve {
    const double* u = nullptr;
    std::ptrdiff_t uStride = 1;  // in doubles
    const double* v = nullptr;
    std::ptrdiff_t vStride = 1;
    std::int64_t n = 0;
    TColor color = clBlack;
    // Points alone (a section, a return map), not joined into a line.
    bool dots = false;
    // A line to read the view by (the zero line, the diagonal), not samples:
    // drawn, but never under the pointer, pinned or replayed.
    bool guide = false;
    // The run's step of each point; none: point i is step i.
    const std::int32_t* steps = nullptr;
    // For a long curve against time, the extremes of its blocks of points,
    // made at the first draw (present/explorer/curve_blocks.h); none: every point is
    // drawn.
    std::shared_ptr<TCurveSummary> summary = nullptr;

    double U(std::int64_t i) const { return u[i * uStride]; }
    double V(std::int64_t i) const { return v[i * vStride]; }
    std::int64_t Step(std::int64_t i) const { return steps ? steps[i] : i; }
};
