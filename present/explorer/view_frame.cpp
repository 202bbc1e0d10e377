// The frame's arithmetic: every change keeps the data value under a chosen
// pixel, so zooming about the pointer and panning by a drag feel fixed to the
// data.
#include "present/explorer/view_frame.h"

#include <algorithm>
#include <cmath>

namespace {

// A mapping stretched by k about pixel 0: the data at pixel 0 stays there.
TAxisMapping Stretched(TAxisMapping m, double k) {
    return {m.scale * k, m.centre * k};
}

// A mapping magnified by f about pixel p.
TAxisMapping ZoomedAbout(TAxisMapping m, double f, double p) {
    return {m.scale * f, p - (p - m.centre) * f};
}

// Pixels a mapping may put a point at, either side of the surface.
constexpr double kReach = 0x1p29;

bool AxisUsable(TAxisMapping m, double lo, double hi, std::int32_t size) {
    if (!std::isfinite(m.scale) || !std::isfinite(m.centre) || m.scale == 0.0)
        return false;
    const double a = lo * m.scale + m.centre;
    const double b = hi * m.scale + m.centre;
    if (!(std::fabs(a) < kReach && std::fabs(b) < kReach))
        return false;
    // One pixel must span at least 2^-40 of the values it shows: finer, and
    // neighbouring pixels would show the same doubles.
    const double at =
        std::max(std::fabs((0.0 - m.centre) / m.scale), std::fabs((size - m.centre) / m.scale));
    return std::fabs(1.0 / m.scale) >= at * 0x1p-40;
}

}  // namespace

TViewFrame TViewFrame::At(std::int32_t w, std::int32_t h) const {
    if (w == width && h == height)
        return *this;
    const std::int32_t newWidth = std::max(w, 1);
    const std::int32_t newHeight = std::max(h, 1);
    return {Stretched(columns, static_cast<double>(newWidth) / width),
            Stretched(rows, static_cast<double>(newHeight) / height), newWidth, newHeight};
}

TViewFrame TViewFrame::Zoomed(double factor, double x, double y) const {
    return {ZoomedAbout(columns, factor, x), ZoomedAbout(rows, factor, y), width, height};
}

TViewFrame TViewFrame::Panned(double dx, double dy) const {
    return {{columns.scale, columns.centre + dx}, {rows.scale, rows.centre + dy}, width, height};
}

TViewFrame TViewFrame::Boxed(double x0, double y0, double x1, double y1) const {
    const double left = std::min(x0, x1);
    const double top = std::min(y0, y1);
    const double kx = width / std::max(std::fabs(x1 - x0), 1.0);
    const double ky = height / std::max(std::fabs(y1 - y0), 1.0);
    return {{columns.scale * kx, (columns.centre - left) * kx},
            {rows.scale * ky, (rows.centre - top) * ky},
            width,
            height};
}

TViewFrame FitFrame(const TDataBounds& bounds, std::int32_t width, std::int32_t height,
                    std::int32_t margin) {
    const auto axis = [margin](double lo, double hi, std::int32_t size, bool up) {
        if (!(hi > lo)) {
            lo -= 1.0;
            hi += 1.0;
        }
        const double inner = std::max(size - 2.0 * margin, 1.0);
        const double scale = inner / (hi - lo);
        // Up: the largest value on the top row of the inner part.
        return up ? TAxisMapping{-scale, margin + hi * scale}
                  : TAxisMapping{scale, margin - lo * scale};
    };
    const std::int32_t w = std::max(width, 1);
    const std::int32_t h = std::max(height, 1);
    return {axis(bounds.uMin, bounds.uMax, w, false), axis(bounds.vMin, bounds.vMax, h, true), w,
            h};
}

bool FrameIsUsable(const TViewFrame& frame, const TDataBounds& bounds) {
    return AxisUsable(frame.columns, bounds.uMin, bounds.uMax, frame.width) &&
           AxisUsable(frame.rows, bounds.vMin, bounds.vMax, frame.height);
}
