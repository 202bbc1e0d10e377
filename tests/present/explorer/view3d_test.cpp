// The 3D view: where the projection puts points at hand-worked turns, the
// vector loop against the point-by-point mapping, the box's edges and the
// curve's pixels on a small surface, the time ramp, the merging of repeated
// pixels, the replay's point, and the sample nearest the pointer.
#include "present/explorer/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "present/raster/raster_surface.h"

namespace {

constexpr TColor kBox = 0xB4B4B4;

// Samples of (x, y, z) points, time i.
struct TPoints3 {
    std::vector<TSample> X1, X2, X3;
    void Add(double x, double y, double z) {
        const double t = static_cast<double>(X1.size());
        X1.push_back({x, t});
        X2.push_back({y, t});
        X3.push_back({z, t});
    }
    TPlotSamples Samples() const {
        return {X1.data(), X2.data(), X3.data(), static_cast<std::int32_t>(X1.size()) - 1, 1.0};
    }
};

TBox3 UnitBox() {
    TBox3 box;
    for (int i = 0; i < 3; ++i) {
        box.min[i] = -1.0;
        box.max[i] = 1.0;
    }
    return box;
}

// On a 100 x 100 surface the unit box's ball (radius sqrt 3) gets 42 pixels:
// 1 / sqrt 3 of it is 24.25. Perspective: 84 u / (3 + depth), depth in ball
// units.
struct TProjectCase {
    const char* name;
    TView3dTurn turn;
    double x, y, z;
    TPoint want;
    bool sampleToo = true;  // also as a sample: offsets in floats
};

const TProjectCase kProjectCases[] = {
    {"centre_on_centre", {0, 0, false}, 0, 0, 0, {50, 50}},
    {"x_to_the_right_at_azimuth_0", {0, 0, false}, 1, 0, 0, {74, 50}},
    {"z_up", {0, 0, false}, 0, 0, 1, {50, 25}},
    {"y_away_is_depth_only", {0, 0, false}, 0, 1, 0, {50, 50}},
    {"y_to_the_right_at_azimuth_90", {90, 0, false}, 0, 1, 0, {74, 50}},
    {"x_towards_the_viewer_at_azimuth_90", {90, 0, false}, 1, 0, 0, {50, 50}},
    {"y_up_seen_from_above", {0, 90, false}, 0, 1, 0, {50, 25}},
    {"x_to_the_left_at_azimuth_180", {180, 0, false}, 1, 0, 0, {25, 50}},
    // 50 + 84 * 0.57735 / 3 = 66.17
    {"perspective_middle_depth", {0, 0, true}, 1, 0, 0, {66, 50}},
    // 50 + 84 * 0.57735 / (3 - 0.57735) = 70.02
    {"perspective_near_looks_larger", {0, 0, true}, 1, -1, 0, {70, 50}},
    // 50 + 84 * 0.57735 / (3 + 0.57735) = 63.56
    {"perspective_far_looks_smaller", {0, 0, true}, 1, 1, 0, {63, 50}},
    {"far_off_held_far_out", {0, 0, false}, 1e300, 0, 0, {1 << 20, 50}, false},
    {"nan_held_far_out", {0, 0, false}, std::nan(""), 0, 0, {-(1 << 20), -(1 << 20)}},
};

TEST(View3dProjection, PutsPointsWhereWorkedByHand) {
    for (const TProjectCase& c : kProjectCases) {
        SCOPED_TRACE(c.name);
        const TProjection3d projection(UnitBox(), c.turn, 100, 100);
        const TPoint p = projection.Pixel(c.x, c.y, c.z);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        if (c.sampleToo) {
            const TPoint f = projection.OffsetPixel(
                static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
            EXPECT_EQ(f.x, c.want.x);
            EXPECT_EQ(f.y, c.want.y);
        }
    }
}

TEST(View3dProjection, VectorLoopGivesThePixelsOfPointByPoint) {
    std::vector<float> dx, dy, dz;
    for (int i = 0; i < 1000; ++i) {
        const double a = i * 0.37;
        dx.push_back(static_cast<float>(std::sin(a) * 3.0));
        dy.push_back(static_cast<float>(std::cos(a * 1.3) * 2.0));
        dz.push_back(static_cast<float>(std::sin(a * 0.7) * 5.0));
    }
    // Beyond the float range, on pixel borders, and not a number.
    const float inf = std::numeric_limits<float>::infinity();
    for (const float odd : {3e38F, -inf, std::nanf(""), 0.0F, -1e-30F}) {
        dx.push_back(odd);
        dy.push_back(-odd);
        dz.push_back(0.5F);
    }
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        const TProjection3d projection(UnitBox(), {33.0, -21.0, perspective}, 640, 480);
        std::vector<TPoint> pixels(dx.size());
        projection.Pixels(dx.data(), dy.data(), dz.data(), pixels.size(), pixels.data());
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const TPoint want = projection.OffsetPixel(dx[k], dy[k], dz[k]);
            ASSERT_EQ(pixels[k].x, want.x) << "sample " << k;
            ASSERT_EQ(pixels[k].y, want.y) << "sample " << k;
        }
    }
}

// A diagonal from (-1, -1, -1) to (1, 1, 1) seen straight on at azimuth 0:
// the box's front and back faces fall on one square, columns and rows 26 to
// 74 of a 101 x 101 surface (50.5 +- 42.42 / sqrt 3), and the curve runs
// corner to corner.
TEST(View3dDrawing, BoxEdgesCurveAndMarksOnASmallSurface) {
    TPoints3 points;
    points.Add(-1, -1, -1);
    points.Add(1, 1, 1);
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);  // r < 1: origin only
    ASSERT_EQ(scene.equilibria.size(), 1U);
    TRasterSurface surface(101, 101);
    DrawView3d(scene, {{0, 0, false}, false}, surface);
    struct TPixelCase {
        const char* name;
        std::int32_t x, y;
        TColor want;
    };
    const TPixelCase cases[] = {
        {"bottom_edge", 60, 74, kBox},         {"top_edge", 40, 26, kBox},
        {"left_edge", 26, 40, kBox},           {"right_edge", 74, 60, kBox},
        {"inside_the_box", 60, 45, clWhite},   {"outside_the_box", 20, 20, clWhite},
        {"curve_start", 26, 74, clBlue},       {"curve_end", 74, 26, clBlue},
        {"curve_middle", 40, 60, clBlue},      {"origin_marked", 50, 50, clBlack},
        {"origin_cross_arm", 54, 54, clBlack},
    };
    for (const TPixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(surface.Pixel(c.x, c.y), c.want);
    }
}

TEST(View3dDrawing, RedrawnAtAnySizeNotStretched) {
    TPoints3 points;
    points.Add(-1, -1, -1);
    points.Add(1, 1, 1);
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);
    // A wide surface keeps the box square, sized by the smaller side: 42
    // pixels of 100 make the ball, the box's half side 24.25 of them.
    TRasterSurface wide(300, 100);
    DrawView3d(scene, {{0, 0, false}, false}, wide);
    EXPECT_EQ(wide.Pixel(125, 60), kBox);  // left edge, 150 - 24.25
    EXPECT_EQ(wide.Pixel(174, 60), kBox);  // right edge
    EXPECT_EQ(wide.Pixel(100, 60), clWhite);
}

TEST(View3dDrawing, TimeColoursRunAlongTheRamp) {
    TPoints3 points;
    for (int i = 0; i <= 100; ++i) {
        const double s = -1.0 + i / 50.0;
        points.Add(s, s, s);
    }
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);
    TRasterSurface plain(101, 101), ramp(101, 101);
    DrawView3d(scene, {{0, 0, false}, false}, plain);
    DrawView3d(scene, {{0, 0, false}, true}, ramp);
    const TProjection3d projection(scene.box, {0, 0, false}, 101, 101);
    const TPoint first = projection.Pixel(-1, -1, -1);
    const TPoint last = projection.Pixel(1, 1, 1);
    EXPECT_EQ(plain.Pixel(first.x, first.y), clBlue);
    // Which of the 64 bands' colours a pixel has; -1: none. A pixel takes
    // the colour of the last segment through it, so a band or two late.
    const auto band = [](TColor color) {
        for (int k = 0; k < 64; ++k) {
            if (TimeRampColor(k / 63.0) == color)
                return k;
        }
        return -1;
    };
    const int early = band(ramp.Pixel(first.x, first.y));
    const int late = band(ramp.Pixel(last.x, last.y));
    EXPECT_GE(early, 0);
    EXPECT_LE(early, 3);
    EXPECT_GE(late, 60);
    EXPECT_NE(TimeRampColor(0.0), TimeRampColor(1.0));
}

// Counts the points handed to the raster.
class TCountingRaster : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        handed += static_cast<std::int64_t>(points.size());
        TRasterSurface::PolylineTo(points, color, hint);
    }
    std::int64_t handed = 0;
};

// Along two edges of the unit box, clear of the origin's mark and the labels,
// to 20000 samples on a small circle in one corner: many fall on the pixel
// before. On a surface of more pixels than samples, merging them must leave
// the pixels of every point drawn as a polyline; on one of fewer, each
// sample's pixel is drawn alone.
TEST(View3dDrawing, MergedRepeatsLeaveThePixelsOfEveryPoint) {
    TPoints3 points;
    points.Add(-1, -1, -1);
    points.Add(1, -1, -1);
    points.Add(1, 1, 1);
    for (int i = 0; i < 20000; ++i) {
        const double a = i * 0.001;
        points.Add(0.6 + 0.2 * std::cos(a), 0.0, 0.6 + 0.2 * std::sin(a));
    }
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);
    const TView3dLook look{{0, 0, false}, false};
    struct TSizeCase {
        const char* name;
        std::int32_t side;
        bool lines;
    };
    for (const TSizeCase c : {TSizeCase{"polyline_on_more_pixels_than_samples", 201, true},
                              TSizeCase{"sample_pixels_on_fewer", 101, false}}) {
        SCOPED_TRACE(c.name);
        TCountingRaster merged(c.side, c.side);
        DrawView3d(scene, look, merged);
        if (c.lines) {
            EXPECT_LT(merged.handed, 400);
        }

        // Every point one by one over the same view without its curve.
        TView3dScene bare = scene;
        bare.dx.clear();
        bare.dy.clear();
        bare.dz.clear();
        TRasterSurface each(c.side, c.side);
        DrawView3d(bare, look, each);
        const TProjection3d projection(scene.box, look.turn, c.side, c.side);
        const TPoint start = projection.OffsetPixel(scene.dx[0], scene.dy[0], scene.dz[0]);
        each.MoveTo(start.x, start.y);
        each.SetPenColor(clBlue);
        for (std::size_t k = 0; k < scene.dx.size(); ++k) {
            const TPoint p = projection.OffsetPixel(scene.dx[k], scene.dy[k], scene.dz[k]);
            each.SetPixel(p.x, p.y, clBlue);
            if (c.lines)
                each.LineTo(p.x, p.y);
        }
        EXPECT_EQ(merged.Pixels(), each.Pixels());
    }
}

TEST(View3dReplay, PointAtTheStepWithAFadingTail) {
    TPoints3 points;
    for (int i = 0; i <= 100; ++i) {
        const double s = -1.0 + i / 50.0;
        points.Add(s, s, s);
    }
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);
    const TView3dLook look{{0, 0, false}, false};
    TRasterSurface plain(101, 101);
    DrawView3d(scene, look, plain);

    TRasterSurface none(101, 101);
    DrawView3d(scene, look, none, -1);
    EXPECT_EQ(none.Pixels(), plain.Pixels());

    TRasterSurface replay(101, 101);
    DrawView3d(scene, look, replay, 60);
    const TProjection3d projection(scene.box, look.turn, 101, 101);
    const TPoint head = projection.Pixel(0.2, 0.2, 0.2);
    EXPECT_EQ(replay.Pixel(head.x + 2, head.y - 2), clRed);  // the 5 x 5 square's corner
    // The tail (30 steps back) fades: paler behind, white nowhere on it.
    const TPoint back = projection.Pixel(-0.36, -0.36, -0.36);  // step 32
    const TColor faded = replay.Pixel(back.x, back.y);
    EXPECT_NE(faded, clRed);
    EXPECT_NE(faded, clWhite);
    EXPECT_NE(faded, clBlue);
    // Before the tail the curve is as drawn.
    const TPoint before = projection.Pixel(-0.8, -0.8, -0.8);
    EXPECT_EQ(replay.Pixel(before.x, before.y), clBlue);

    TRasterSurface past(101, 101), last(101, 101);
    DrawView3d(scene, look, past, 1000);
    DrawView3d(scene, look, last, 100);
    EXPECT_EQ(past.Pixels(), last.Pixels());
}

TEST(View3dNearest, FindsTheSampleUnderThePointer) {
    TPoints3 points;
    points.Add(-1, -1, -1);
    points.Add(1, 0, 0);
    points.Add(0, 0, 1);
    points.Add(1, 1, 1);  // the unit box's last corner
    const TView3dScene scene = SceneOf(points.Samples(), 0.5, 8.0 / 3.0);
    const TView3dLook look{{0, 0, false}, false};
    struct TNearCase {
        const char* name;
        double x, y;
        std::int64_t want;
    };
    // Sample 1 at (74.25, 50), sample 2 at (50, 25.75) on 100 x 100.
    const TNearCase cases[] = {
        {"on_sample_1", 74.3, 50.0, 1},
        {"near_sample_2", 52.0, 27.0, 2},
        {"too_far_from_any", 10.0, 90.0, -1},
    };
    for (const TNearCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestStep3d(scene, look, 100, 100, c.x, c.y, 8.0), c.want);
    }
}

}  // namespace
