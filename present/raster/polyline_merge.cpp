// TPolylineMerger: a run is the points on one line through its anchor, kept
// as a whole multiple of the line's smallest whole step.
#include "present/raster/polyline_merge.h"

#include <algorithm>
#include <numeric>

namespace {

// Products of differences of 32-bit coordinates need 65 bits.
__extension__ using TWide = __int128;

}  // namespace

void TPolylineMerger::Start(TPoint start) {
    points_.assign(1, start);
    inRun_ = false;
}

void TPolylineMerger::Add(TPoint p) {
    if (points_.empty()) {
        Start(p);
        return;
    }
    const TPoint& anchor = points_.back();
    const std::int64_t vx = std::int64_t{p.x} - anchor.x;
    const std::int64_t vy = std::int64_t{p.y} - anchor.y;
    if (inRun_) {
        const TWide cross = TWide{vx} * stepY_ - TWide{vy} * stepX_;
        if (cross == 0) {
            // On the line: a whole number of steps from the anchor.
            const std::int64_t t = stepX_ != 0 ? vx / stepX_ : vy / stepY_;
            tMin_ = std::min(tMin_, t);
            tMax_ = std::max(tMax_, t);
            tLast_ = t;
            return;
        }
        Settle();
        Add(p);
        return;
    }
    if (vx == 0 && vy == 0)
        return;  // on the anchor's pixel
    const std::int64_t g = std::gcd(vx, vy);
    stepX_ = vx / g;
    stepY_ = vy / g;
    tMin_ = 0;
    tMax_ = g;
    tLast_ = g;
    inRun_ = true;
}

void TPolylineMerger::Settle() {
    if (!inRun_)
        return;
    inRun_ = false;
    // From the anchor (t = 0) over [tMin, tMax] to tLast: to one extreme,
    // the other, then the last, dropping the stops already reached. Of the
    // two orders the one with fewer stops.
    const auto stops = [&](std::int64_t first, std::int64_t second) {
        std::vector<std::int64_t> ts;
        std::int64_t at = 0;
        for (const std::int64_t t : {first, second, tLast_}) {
            if (t != at)
                ts.push_back(t);
            at = t;
        }
        return ts;
    };
    const std::vector<std::int64_t> low = stops(tMin_, tMax_);
    const std::vector<std::int64_t> high = stops(tMax_, tMin_);
    const std::vector<std::int64_t>& ts = high.size() < low.size() ? high : low;
    const TPoint anchor = points_.back();
    for (const std::int64_t t : ts) {
        points_.push_back({static_cast<std::int32_t>(anchor.x + t * stepX_),
                           static_cast<std::int32_t>(anchor.y + t * stepY_)});
    }
}

const std::vector<TPoint>& TPolylineMerger::Points() {
    Settle();
    return points_;
}
