// The sample of a view nearest a point of its surface: what the status line
// shows under the pointer and what a click pins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "present/explorer/view_curve.h"
#include "present/explorer/view_frame.h"

struct TNearestSample {
    int curve;           // its curve, in the view's order
    std::int64_t index;  // its point on that curve
    std::int64_t step;   // the run's step there
    double distance;     // from the point asked, in pixels
};

// Of every finite point of the curves but the guides, the one whose
// position in the frame lies nearest (x, y), within radius pixels; the
// earliest on a tie. None when no point lies that near.
std::optional<TNearestSample> NearestSample(std::span<const TViewCurve> curves,
                                            const TViewFrame& frame, double x, double y,
                                            double radius);
