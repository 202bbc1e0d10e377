// The columns of a long curve against time, found by bisection over the
// points' exact columns and filled from the extremes of their blocks.
#include "present/explorer/time_columns.h"

#include <algorithm>
#include <cmath>

#include "present/explorer/curve_blocks.h"
#include "present/explorer/curve_mapping.h"

namespace {

// Points per column above which a curve is drawn by columns.
constexpr std::int64_t kPointsPerColumn = 4;
// Farther than this from the surface a pixel might not fit the raster's
// coordinates; such a frame is drawn point by point.
constexpr double kFar = 0x1p29;

class TColumns {
public:
    TColumns(TSurface& surface, const TViewFrame& frame, const TViewCurve& curve)
        : surface_(surface), frame_(frame), curve_(curve) {}

    // The pixel of (u, v), as the exact drawing maps a point.
    TPoint PixelOf(double u, double v) const {
        TViewCurve one;
        one.u = &u;
        one.v = &v;
        one.n = 1;
        TPoint p{};
        MapCurvePointExactly(one, 0, frame_.columns, frame_.rows, p);
        return p;
    }
    TPoint Point(std::int64_t i) const { return PixelOf(curve_.U(i), curve_.V(i)); }
    std::int32_t Column(std::int64_t i) const { return Point(i).x; }
    // The first point in [first, last) whose column is at least x; last if none.
    std::int64_t FirstAt(std::int32_t x, std::int64_t first, std::int64_t last) const {
        while (first < last) {
            const std::int64_t mid = first + (last - first) / 2;
            if (Column(mid) < x)
                first = mid + 1;
            else
                last = mid;
        }
        return first;
    }
    // The segment from a to b with both end pixels, as a polyline draws it.
    void Segment(TPoint a, TPoint b) {
        surface_.MoveTo(a.x, a.y);
        surface_.SetPixel(b.x, b.y, curve_.color);
        surface_.LineTo(b.x, b.y);
    }

private:
    TSurface& surface_;
    const TViewFrame& frame_;
    const TViewCurve& curve_;
};

}  // namespace

bool DrawTimeColumns(TSurface& surface, const TViewFrame& frame, const TViewCurve& curve) {
    if (curve.dots || curve.steps != nullptr || curve.summary == nullptr ||
        !curve.summary->Matches(curve) || !(frame.columns.scale > 0) || curve.n < 2)
        return false;
    const std::int64_t width = surface.Width();
    if (curve.n <= kPointsPerColumn * width)
        return false;
    const TCurveBlocks& blocks = curve.summary->Blocks(curve);
    if (!blocks.Usable())
        return false;
    const auto near = [](double pixel) { return std::fabs(pixel) < kFar; };
    if (!near(frame.Column(curve.U(0))) || !near(frame.Column(curve.U(curve.n - 1))) ||
        !near(frame.Row(blocks.VMin())) || !near(frame.Row(blocks.VMax())))
        return false;
    TColumns columns(surface, frame, curve);
    const std::int64_t first = columns.FirstAt(0, 0, curve.n);
    const std::int64_t end = columns.FirstAt(static_cast<std::int32_t>(width), first, curve.n);
    if (end - first <= kPointsPerColumn * width)
        return false;
    surface.SetPenColor(curve.color);
    bool started = first > 0;
    TPoint last = started ? columns.Point(first - 1) : TPoint{};
    for (std::int64_t i = first; i < end;) {
        const TPoint head = columns.Point(i);
        const std::int64_t next = columns.FirstAt(head.x + 1, i + 1, end);
        double lo = 0.0;
        double hi = 0.0;
        blocks.Extent(curve, i, next, lo, hi);
        const TPoint low = columns.PixelOf(curve.U(i), lo);
        const TPoint high = columns.PixelOf(curve.U(i), hi);
        if (started)
            columns.Segment(last, head);
        columns.Segment({head.x, std::min(low.y, high.y)}, {head.x, std::max(low.y, high.y)});
        last = columns.Point(next - 1);
        started = true;
        i = next;
    }
    if (end < curve.n)
        columns.Segment(last, columns.Point(end));
    const TPoint tail = columns.Point(curve.n - 1);
    surface.MoveTo(tail.x, tail.y);
    return true;
}
