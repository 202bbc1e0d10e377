// A walk over every point, in doubles: the pixel a point lies on need not be
// exact here, only the nearest one. 10^6 points take a few milliseconds, and
// the window asks once per pointer move it has time for.
#include "present/explorer/nearest_sample.h"

#include <cmath>

std::optional<TNearestSample> NearestSample(std::span<const TViewCurve> curves,
                                            const TViewFrame& frame, double x, double y,
                                            double radius) {
    std::optional<TNearestSample> best;
    double bestSquare = radius * radius;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const TViewCurve& curve = curves[c];
        if (curve.guide)
            continue;
        for (std::int64_t i = 0; i < curve.n; ++i) {
            const double dx = frame.Column(curve.U(i)) - x;
            const double dy = frame.Row(curve.V(i)) - y;
            const double square = dx * dx + dy * dy;
            // NaN compares false and is never taken.
            if (square < bestSquare || (!best && square == bestSquare)) {
                bestSquare = square;
                best = TNearestSample{static_cast<int>(c), i, curve.Step(i), 0.0};
            }
        }
    }
    if (best)
        best->distance = std::sqrt(bestSquare);
    return best;
}
