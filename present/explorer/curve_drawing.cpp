// The explorer's curves: mapped batch by batch as the main window maps a
// plot's points, the points that add no pixel left out, the rest handed to
// the surface as polylines.
#include "present/explorer/curve_drawing.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "present/explorer/curve_mapping.h"
#include "present/explorer/time_columns.h"
#include "present/raster/raster_surface.h"

namespace {

constexpr std::int64_t kBatch = kCurveBatch;

// Which sides of a width x height surface a point lies beyond: bits left,
// right, above, below.
unsigned Beyond(TPoint p, std::int32_t width, std::int32_t height) {
    return (p.x < 0 ? 1U : 0U) | (p.x >= width ? 2U : 0U) | (p.y < 0 ? 4U : 0U) |
           (p.y >= height ? 8U : 0U);
}

// Leaves out the points that add no pixel: one that repeats the pixel before
// it, and one beyond the same side of the surface as the point kept before
// it and the point after it, since the segments from the one through it to
// the other, and the segment that replaces them, all lie beyond that side.
// The last point stays, so the pen ends where it would. `last` is the pixel
// before the first. Returns the count kept. Zoomed 8 times into a wing, a
// view of 10^6 points drew in 13.6 ms of CPU time instead of 26.8 (view_bench).
std::size_t Compact(TPoint* points, std::size_t n, TPoint& last, std::int32_t width,
                    std::int32_t height) {
    std::size_t kept = 0;
    unsigned lastBeyond = Beyond(last, width, height);
    for (std::size_t i = 0; i < n; ++i) {
        const TPoint p = points[i];
        if (p.x == last.x && p.y == last.y)
            continue;
        const unsigned beyond = Beyond(p, width, height);
        if (i + 1 < n && (lastBeyond & beyond & Beyond(points[i + 1], width, height)) != 0)
            continue;
        points[kept++] = p;
        last = p;
        lastBeyond = beyond;
    }
    return kept;
}

// Against time many points in a row keep to a column: the surface has a loop
// for that (the hint changes no pixel). Taken where fewer than one point in
// four changes column; the phase views, which loop back to where they were,
// drew 8 % slower with a guess from the first and last column (view_bench).
TPolylineHint HintFor(std::span<const TPoint> points) {
    std::size_t changes = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        changes += points[i].x != points[i - 1].x ? 1 : 0;
    return points.size() >= 64 && changes * 4 < points.size() ? TPolylineHint::kColumnRuns
                                                              : TPolylineHint::kAnyCourse;
}

// Hands a curve's points to the surface batch by batch: the pen moves to
// the first, and after a break to the next that maps.
class TCurvePen {
public:
    TCurvePen(TSurface& surface, const TViewCurve& curve) : surface_(surface), curve_(curve) {}

    // Standing on `at` already, as after the points before it. Dots take the
    // pen nowhere after their first.
    void StandOn(TPoint at) {
        last_ = at;
        started_ = true;
        if (!curve_.dots) {
            surface_.MoveTo(at.x, at.y);
            moved_ = true;
        }
    }

    void Draw(TPoint* points, std::size_t n) {
        std::size_t from = 0;
        if (!started_ && n > 0) {
            last_ = points[0];
            surface_.MoveTo(last_.x, last_.y);
            moved_ = true;
            if (curve_.dots)
                surface_.SetPixel(last_.x, last_.y, curve_.color);
            started_ = true;
            from = 1;
        }
        const std::size_t kept =
            Compact(points + from, n - from, last_, surface_.Width(), surface_.Height());
        const std::span<const TPoint> rest{points + from, kept};
        if (curve_.dots) {
            for (const TPoint p : rest)
                surface_.SetPixel(p.x, p.y, curve_.color);
        } else {
            surface_.PolylineTo(rest, curve_.color, HintFor(rest));
        }
    }
    void Break() { started_ = false; }
    // Whether the pen went anywhere: where it stands is then the surface's
    // position.
    bool Moved() const { return moved_; }

private:
    TSurface& surface_;
    const TViewCurve& curve_;
    bool started_ = false;  // whether the pen stands on the last point
    bool moved_ = false;
    TPoint last_{};
};

// The points [first, end) of the curve, end - first a multiple of kBatch or
// the rest of the curve, with the pen as the points before left it.
void DrawBatches(TCurvePen& pen, const TViewFrame& f, const TViewCurve& c, std::int64_t first,
                 std::int64_t end, std::vector<TPoint>& buffer) {
    for (; first < end; first += kBatch) {
        const auto n = static_cast<std::size_t>(std::min(kBatch, end - first));
        buffer.resize(n);
        // Where the doubles leave the batch open, point by point, exactly; a
        // point that does not map breaks the curve, which goes on from the
        // next one that does.
        MapAndDraw(
            PointsOf(c), first, n, f.columns, f.rows, TFailingPoint::kBreaks, buffer.data(),
            [&](TPoint* points, std::size_t count) { pen.Draw(points, count); },
            [&] { pen.Break(); });
    }
}

// The later half, from a whole batch on, drawn on a white layer on another
// thread while this one draws the first half on the surface; the layer is
// then laid over it. A pen that enters a batch stands on the last point of
// the batch before, where that point maps: the last point of a batch is
// never left out as beyond the surface, and one left out as a repeat has the
// same pixel. False when no thread could be started; nothing is drawn then.
bool DrawInHalves(TRasterSurface& surface, const TViewFrame& f, const TViewCurve& c,
                  std::vector<TPoint>& buffer) {
    const std::int64_t half = (c.n / kBatch / 2) * kBatch;
    TRasterSurface layer(surface.Width(), surface.Height());
    // No colour of the 24-bit palette: it stays where no line takes the pen.
    constexpr TColor kUntaken = 0xFF000000;
    layer.SetPenColor(kUntaken);
    TCurvePen later(layer, c);
    TPoint before{};
    if (MapCurvePointExactly(c, half - 1, f.columns, f.rows, before))
        later.StandOn(before);
    std::exception_ptr failure;
    {
        std::jthread thread;  // joined on the way out, a failure here too
        try {
            thread = std::jthread([&] {
                try {
                    std::vector<TPoint> points;
                    DrawBatches(later, f, c, half, c.n, points);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            return false;
        }
        TCurvePen first(surface, c);
        DrawBatches(first, f, c, 0, half, buffer);
    }
    if (failure)
        std::rethrow_exception(failure);
    surface.Overlay(layer);
    if (later.Moved())
        surface.MoveTo(layer.PositionX(), layer.PositionY());
    if (layer.PenColor() != kUntaken)
        surface.SetPenColor(layer.PenColor());
    return true;
}

void DrawCurve(TSurface& surface, const TViewFrame& f, const TViewCurve& c,
               std::vector<TPoint>& buffer, std::int64_t halvedFrom) {
    // The layer's white is what it leaves alone: a white curve goes whole.
    auto* raster = dynamic_cast<TRasterSurface*>(&surface);
    const std::int64_t pixels = std::int64_t{surface.Width()} * surface.Height();
    if (raster != nullptr && c.color != clWhite && c.n >= std::max(halvedFrom, 2 * kBatch) &&
        c.n * 2 >= pixels && DrawInHalves(*raster, f, c, buffer))
        return;
    TCurvePen pen(surface, c);
    DrawBatches(pen, f, c, 0, c.n, buffer);
}

}  // namespace

void DrawViewCurves(TSurface& surface, const TViewFrame& frame, std::span<const TViewCurve> curves,
                    std::int64_t halvedFrom) {
    std::vector<TPoint> buffer;
    for (const TViewCurve& c : curves) {
        if (!DrawTimeColumns(surface, frame, c))
            DrawCurve(surface, frame, c, buffer, halvedFrom);
    }
}
