// A polyline on whole pixels with the points that add nothing to its course
// merged, for the vector pictures: a file of 10^6 points must not hold 10^6
// segments where most of them retrace the same pixels. Points on the pixel
// before go; so do points that go on along the line of the points before
// them, forwards or back (a curve against time runs up and down one column
// for thousands of points): such a run keeps only its first point, its two
// extremes and its last, which cover the same segment of that line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/raster/surface.h"

class TPolylineMerger {
public:
    // A new polyline from start.
    void Start(TPoint start);
    void Add(TPoint p);
    // The merged polyline so far, the first point included; ends the run in
    // progress, so points added later start a new one.
    const std::vector<TPoint>& Points();
    std::size_t Segments() { return Points().empty() ? 0 : Points().size() - 1; }
    // The points settled so far, leaving the run in progress as it is: at
    // most three fewer than Points() would give.
    std::size_t Settled() const { return points_.size(); }

private:
    void Settle();

    std::vector<TPoint> points_;  // settled; the last is the run's anchor
    bool inRun_ = false;
    // The run: points anchor + t * step for whole t, reaching from tMin_ to
    // tMax_ and now at tLast_.
    std::int64_t stepX_ = 0, stepY_ = 0;
    std::int64_t tMin_ = 0, tMax_ = 0, tLast_ = 0;
};
