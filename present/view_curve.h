// One curve of an explorer view in the data's own units: n points (u, v),
// read in place with strides, so a view of a run's samples copies nothing
// (u = &X2[0].x with a stride of 2 doubles, or &X1[0].t for the time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "present/surface.h"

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
    // The run's step of each point; none: point i is step i.
    const std::int32_t* steps = nullptr;
    // For a long curve against time, the extremes of its blocks of points,
    // made at the first draw (present/curve_blocks.h); none: every point is
    // drawn.
    std::shared_ptr<TCurveSummary> summary = nullptr;

    double U(std::int64_t i) const { return u[i * uStride]; }
    double V(std::int64_t i) const { return v[i * vStride]; }
    std::int64_t Step(std::int64_t i) const { return steps ? steps[i] : i; }
};

// Points a view whose frame is on the move draws at most: 10^6 points of a
// phase view take about 22 ms at 1600x1000, past a frame at 60 a second
// (view_bench, BM_DrawView moving:0, loaded machine); moving:1 shows the
// thinned lines' figure.
inline constexpr std::int64_t kPreviewPoints = 400'000;

// Every k-th point of the long lines, the smallest k that leaves at most
// about limit points in all, for a view whose frame is on the move; dots and
// curves picked by step stay whole. False, and thinned untouched, when the
// lines hold no more than limit points.
inline bool ThinnedCurves(const std::vector<TViewCurve>& curves, std::int64_t limit,
                          std::vector<TViewCurve>& thinned) {
    std::int64_t total = 0;
    for (const TViewCurve& c : curves) {
        if (!c.dots && c.steps == nullptr)
            total += c.n;
    }
    if (total <= limit)
        return false;
    const std::int64_t k = (total + limit - 1) / limit;
    thinned = curves;
    for (TViewCurve& c : thinned) {
        if (c.dots || c.steps != nullptr)
            continue;
        c.uStride *= k;
        c.vStride *= k;
        c.n = (c.n + k - 1) / k;
    }
    return true;
}
