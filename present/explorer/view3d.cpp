// DrawView3d and its parts. The trajectory goes to the surface a piece at a
// time as one polyline, so the raster draws it with its own loops.
#include "present/explorer/view3d.h"
#include "present/raster/color_mix.h"
#include "present/raster/segment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace {

// Points projected and handed to the surface at a time (128 KiB of them).
constexpr std::int64_t kPiecePoints = 16384;
// Bands of the time ramp: each is one polyline in one colour.
constexpr std::int64_t kRampBands = 64;
// Bands of the replay's tail, faintest first.
constexpr std::int64_t kTailBands = 8;

constexpr TColor kCurveColor = clBlue;
constexpr TColor kBoxColor = 0xB4B4B4;
constexpr TColor kMarkColor = clBlack;
constexpr TColor kReplayColor = clRed;

// The axes' names, as the plots write them (present/plots/plot_rows.h).
constexpr std::array<std::string_view, 3> kAxisNames = {"X1", "X2", "X3"};

constexpr TColor Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// Both ends in, as the plots' axes draw their strokes.
// Samples [first, end) as one polyline in color, consecutive points on the
// same pixel merged: a point on the pixel before adds no pixel, as a line of
// length 0 draws none. last is the pixel drawn before, or kNone.
constexpr TPoint kNone{std::numeric_limits<std::int32_t>::min(), 0};

void DrawSamples(const TView3dScene& scene, const TProjection3d& projection, std::int64_t first,
                 std::int64_t end, TColor color, std::vector<TPoint>& buffer, TPoint& last,
                 TSurface& surface) {
    for (std::int64_t from = first; from < end; from += kPiecePoints) {
        const auto n = static_cast<std::size_t>(std::min(kPiecePoints, end - from));
        if (buffer.size() < n)
            buffer.resize(n);
        const auto at = static_cast<std::size_t>(from);
        projection.Pixels(&scene.dx[at], &scene.dy[at], &scene.dz[at], n, buffer.data());
        // Kept in place, without a branch: the next point overwrites a
        // repeated one.
        std::size_t kept = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const TPoint p = buffer[k];
            buffer[kept] = p;
            kept += (p.x != last.x || p.y != last.y) ? 1 : 0;
            last = p;
        }
        if (kept > 0)
            surface.PolylineTo({buffer.data(), kept}, color, TPolylineHint::kAnyCourse);
    }
}

// The pixel of each sample, a later band's colour over an earlier one's:
// marked first in a byte per pixel, a quarter of the raster's size, which
// takes the scattered writes faster, and then put row by row.
void DrawSampleDots(const TView3dScene& scene, const TProjection3d& projection,
                    std::span<const TColor> bandColors, TSurface& surface) {
    const std::int32_t w = surface.Width();
    const std::int32_t h = surface.Height();
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<TPoint> buffer(static_cast<std::size_t>(kPiecePoints));
    const auto bands = static_cast<std::int64_t>(bandColors.size());
    const std::int64_t count = scene.Count();
    for (std::int64_t band = 0; band < bands; ++band) {
        const std::int64_t end = count * (band + 1) / bands;
        const auto mark = static_cast<std::uint8_t>(band + 1);
        for (std::int64_t from = count * band / bands; from < end; from += kPiecePoints) {
            const auto n = static_cast<std::size_t>(std::min(kPiecePoints, end - from));
            const auto at = static_cast<std::size_t>(from);
            projection.Pixels(&scene.dx[at], &scene.dy[at], &scene.dz[at], n, buffer.data());
            for (std::size_t k = 0; k < n; ++k) {
                const TPoint p = buffer[k];
                if (static_cast<std::uint32_t>(p.x) < static_cast<std::uint32_t>(w) &&
                    static_cast<std::uint32_t>(p.y) < static_cast<std::uint32_t>(h)) {
                    marks[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) +
                          static_cast<std::size_t>(p.x)] = mark;
                }
            }
        }
    }
    std::size_t i = 0;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x, ++i) {
            if (marks[i] != 0)
                surface.SetPixel(x, y, bandColors[marks[i] - 1U]);
        }
    }
}

std::int64_t ClampedStep(std::int64_t step, std::int64_t lastStep) {
    return std::clamp<std::int64_t>(step, 0, lastStep);
}

void DrawBox(const TView3dScene& scene, const TProjection3d& projection, TSurface& surface) {
    const TBox3& box = scene.box;
    const auto corner = [&](int bits) {
        return projection.Pixel((bits & 1) ? box.max[0] : box.min[0],
                                (bits & 2) ? box.max[1] : box.min[1],
                                (bits & 4) ? box.max[2] : box.min[2]);
    };
    // Each edge joins two corners that differ in one coordinate's bit.
    surface.SetPenColor(kBoxColor);
    for (int bits = 0; bits < 8; ++bits) {
        for (int axis = 0; axis < 3; ++axis) {
            if ((bits & (1 << axis)) == 0)
                DrawSegment(surface, corner(bits), corner(bits | (1 << axis)), kBoxColor);
        }
    }
}

// Each axis's name beside the one of its four edges that lies farthest out
// from the view's centre, pushed a little further out so that it stays off
// the box.
void DrawAxisNames(const TView3dScene& scene, const TProjection3d& projection, TSurface& surface) {
    const TBox3& box = scene.box;
    const double cx = surface.Width() / 2.0;
    const double cy = surface.Height() / 2.0;
    for (int axis = 0; axis < 3; ++axis) {
        TScreenPoint best{cx, cy};
        double bestReach = -1.0;
        for (int bits = 0; bits < 8; ++bits) {
            if ((bits & (1 << axis)) != 0)
                continue;
            double p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = i == axis ? box.min[i] / 2 + box.max[i] / 2
                                 : ((bits & (1 << i)) ? box.max[i] : box.min[i]);
            const TScreenPoint m = projection.Project(p[0], p[1], p[2]);
            const double reach = std::hypot(m.x - cx, m.y - cy);
            if (reach > bestReach) {
                bestReach = reach;
                best = m;
            }
        }
        const double out = bestReach > 0.0 ? 16.0 / bestReach : 0.0;
        // The text's box is about 12 x 13 pixels: centred on the point.
        const double x = best.x + (best.x - cx) * out - 6.0;
        const double y = best.y + (best.y - cy) * out - 6.0;
        surface.SetPenColor(clBlack);
        surface.TextOut(static_cast<std::int32_t>(std::lround(std::clamp(x, -1e6, 1e6))),
                        static_cast<std::int32_t>(std::lround(std::clamp(y, -1e6, 1e6))),
                        kAxisNames[static_cast<std::size_t>(axis)]);
    }
}

// A cross of 9 x 9 pixels on each equilibrium.
void DrawEquilibria(const TView3dScene& scene, const TProjection3d& projection, TSurface& surface) {
    for (const TEquilibrium& e : scene.equilibria) {
        const TPoint c = projection.Pixel(e.x, e.y, e.z);
        surface.SetPenColor(kMarkColor);
        DrawSegment(surface, {c.x - 4, c.y - 4}, {c.x + 4, c.y + 4}, kMarkColor);
        DrawSegment(surface, {c.x - 4, c.y + 4}, {c.x + 4, c.y - 4}, kMarkColor);
    }
}

}  // namespace

TView3dScene SceneOf(const TPlotSamples& samples, double r, double b) {
    TView3dScene scene;
    scene.equilibria = Equilibria(r, b);
    TBox3& box = scene.box;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = std::numeric_limits<double>::infinity();
        box.max[i] = -std::numeric_limits<double>::infinity();
    }
    const std::int64_t count = samples.X1 != nullptr ? std::int64_t{samples.lastStep} + 1 : 0;
    for (std::int64_t k = 0; k < count; ++k)
        box.Take(samples.X1[k].x, samples.X2[k].x, samples.X3[k].x);
    for (const TEquilibrium& e : scene.equilibria)
        box.Take(e.x, e.y, e.z);
    const double cx = box.min[0] / 2 + box.max[0] / 2;
    const double cy = box.min[1] / 2 + box.max[1] / 2;
    const double cz = box.min[2] / 2 + box.max[2] / 2;
    const auto n = static_cast<std::size_t>(count);
    scene.dx.resize(n);
    scene.dy.resize(n);
    scene.dz.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        scene.dx[k] = static_cast<float>(samples.X1[k].x - cx);
        scene.dy[k] = static_cast<float>(samples.X2[k].x - cy);
        scene.dz[k] = static_cast<float>(samples.X3[k].x - cz);
    }
    return scene;
}

TColor TimeRampColor(double share) {
    // From dark violet through blue and green to yellow, readable on white
    // at both ends.
    static constexpr TColor kStops[] = {Rgb(68, 1, 84), Rgb(59, 82, 139), Rgb(33, 145, 140),
                                        Rgb(94, 201, 98), Rgb(220, 200, 20)};
    constexpr int kLast = static_cast<int>(std::size(kStops)) - 1;
    const double at = std::clamp(share, 0.0, 1.0) * kLast;
    const int stop = std::min(static_cast<int>(at), kLast - 1);
    return MixColor(kStops[stop], kStops[stop + 1], at - stop);
}

std::int64_t ReplayTailSteps(std::int64_t lastStep) {
    return std::clamp<std::int64_t>(lastStep / 20, 30, 5000);
}

void DrawView3d(const TView3dScene& scene, const TView3dLook& look, TSurface& surface,
                std::int64_t replayStep) {
    Blank(surface);
    const TProjection3d projection(scene.box, look.turn, surface.Width(), surface.Height());
    DrawBox(scene, projection, surface);
    const std::int64_t count = scene.Count();
    if (count > 0) {
        const std::int64_t bands = look.timeColours ? std::min(kRampBands, count) : 1;
        std::vector<TColor> colors;
        for (std::int64_t band = 0; band < bands; ++band) {
            colors.push_back(look.timeColours
                                 ? TimeRampColor(bands > 1 ? double(band) / double(bands - 1) : 0.0)
                                 : kCurveColor);
        }
        const std::int64_t pixels = std::int64_t{surface.Width()} * surface.Height();
        if (count > pixels) {
            DrawSampleDots(scene, projection, colors, surface);
        } else {
            std::vector<TPoint> buffer;
            TPoint last = kNone;
            const TPoint start = projection.OffsetPixel(scene.dx[0], scene.dy[0], scene.dz[0]);
            surface.MoveTo(start.x, start.y);
            for (std::int64_t band = 0; band < bands; ++band) {
                DrawSamples(scene, projection, count * band / bands, count * (band + 1) / bands,
                            colors[static_cast<std::size_t>(band)], buffer, last, surface);
            }
        }
    }
    DrawEquilibria(scene, projection, surface);
    DrawAxisNames(scene, projection, surface);
    if (replayStep >= 0)
        DrawReplay3d(scene, look, replayStep, surface);
}

void DrawReplay3d(const TView3dScene& scene, const TView3dLook& look, std::int64_t step,
                  TSurface& surface) {
    if (scene.Count() == 0 || step < 0)
        return;
    const TProjection3d projection(scene.box, look.turn, surface.Width(), surface.Height());
    const std::int64_t head = ClampedStep(step, scene.LastStep());
    const std::int64_t tailFirst =
        std::max<std::int64_t>(0, head - ReplayTailSteps(scene.LastStep()));
    const auto pixelOf = [&](std::int64_t k) {
        const auto i = static_cast<std::size_t>(k);
        return projection.OffsetPixel(scene.dx[i], scene.dy[i], scene.dz[i]);
    };
    const TPoint start = pixelOf(tailFirst);
    surface.MoveTo(start.x, start.y);
    std::vector<TPoint> buffer;
    TPoint last = kNone;
    const std::int64_t span = head + 1 - tailFirst;
    for (std::int64_t band = 0; band < kTailBands; ++band) {
        const std::int64_t first = tailFirst + span * band / kTailBands;
        const std::int64_t end = tailFirst + span * (band + 1) / kTailBands;
        const TColor color = MixColor(clWhite, kReplayColor, double(band + 1) / kTailBands);
        DrawSamples(scene, projection, first, end, color, buffer, last, surface);
    }
    // The point itself: a square of 5 x 5 pixels.
    const TPoint p = pixelOf(head);
    surface.SetPenColor(kReplayColor);
    for (std::int32_t dy = -2; dy <= 2; ++dy)
        DrawSegment(surface, {p.x - 2, p.y + dy}, {p.x + 2, p.y + dy}, kReplayColor);
}

std::int64_t NearestStep3d(const TView3dScene& scene, const TView3dLook& look, std::int32_t width,
                           std::int32_t height, double x, double y, double reach) {
    const TProjection3d projection(scene.box, look.turn, width, height);
    const double* c = projection.Centre();
    std::int64_t nearest = -1;
    double best = reach * reach;
    for (std::int64_t k = 0; k < scene.Count(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const TScreenPoint p =
            projection.Project(c[0] + scene.dx[i], c[1] + scene.dy[i], c[2] + scene.dz[i]);
        const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d <= best) {  // a tie goes to the later step, drawn over the earlier
            best = d;
            nearest = k;
        }
    }
    return nearest;
}
