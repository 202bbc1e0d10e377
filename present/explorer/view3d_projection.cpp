// TProjection3d: the turn as one linear map per screen axis, with the
// perspective's divide; the sample loop is plain arithmetic and selects, so
// it runs in vectors.
#include "present/explorer/view3d_projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "present/raster/vector_clones.h"

namespace {

// The camera's distance from the ball's centre, in ball radii: the near side
// shows 1.5 times the far side's size at most.
constexpr double kCameraDistance = 3.0;
// The ball's radius as a share of the surface's smaller side, leaving room
// for the axis labels around it.
constexpr double kBallShare = 0.42;
// Far off points are held this far out (pixels), where the surface clips them.
constexpr double kFarOut = 1048576.0;  // 2^20

struct TMap {
    const double* c;
    const double* u;
    const double* v;
    const double* w;
    double w0, cx, cy;
};

// floor(value) for values held within +-2^20: truncation of a positive
// value, so the loop needs no floor call.
[[gnu::always_inline]] inline std::int32_t FloorHeld(double value) {
    const double low = value > -kFarOut ? value : -kFarOut;  // NaN goes far out
    const double held = low < kFarOut ? low : kFarOut;
    return static_cast<std::int32_t>(held + 2.0 * kFarOut) - static_cast<std::int32_t>(2 * kFarOut);
}

// The same in floats, held within +-2^20, where floats still have whole
// numbers: truncated, less one where that went up.
[[gnu::always_inline]] inline std::int32_t FloorHeld(float value) {
    constexpr float kFar = 1048576.0F;
    const float low = value > -kFar ? value : -kFar;
    const float held = low < kFar ? low : kFar;
    const auto truncated = static_cast<std::int32_t>(held);
    return truncated - (static_cast<float>(truncated) > held ? 1 : 0);
}

struct TFloatMap {
    const float* u;
    const float* v;
    const float* w;
    float w0, cx, cy;
};

[[gnu::always_inline]] inline TPoint OffsetPixelWith(const TFloatMap& m, float dx, float dy,
                                                     float dz) {
    const float nu = m.u[0] * dx + m.u[1] * dy + m.u[2] * dz;
    const float nv = m.v[0] * dx + m.v[1] * dy + m.v[2] * dz;
    const float den = m.w[0] * dx + m.w[1] * dy + m.w[2] * dz + m.w0;
    return {FloorHeld(m.cx + nu / den), FloorHeld(m.cy + nv / den)};
}

[[gnu::always_inline]] inline TScreenPoint ProjectWith(const TMap& m, double x, double y,
                                                       double z) {
    const double dx = x - m.c[0];
    const double dy = y - m.c[1];
    const double dz = z - m.c[2];
    const double nu = m.u[0] * dx + m.u[1] * dy + m.u[2] * dz;
    const double nv = m.v[0] * dx + m.v[1] * dy + m.v[2] * dz;
    const double den = m.w[0] * dx + m.w[1] * dy + m.w[2] * dz + m.w0;
    return {m.cx + nu / den, m.cy + nv / den};
}

}  // namespace

void TBox3::Take(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        min[i] = std::min(min[i], p[i]);
        max[i] = std::max(max[i], p[i]);
    }
}

TProjection3d::TProjection3d(const TBox3& box, const TView3dTurn& turn, std::int32_t width,
                             std::int32_t height)
    : centre_{},
      u_{},
      v_{},
      w_{},
      w0_(1.0),
      cx_(width / 2.0),
      cy_(height / 2.0),
      uf_{},
      vf_{},
      wf_{},
      w0f_(1.0F),
      cxf_(0.0F),
      cyf_(0.0F) {
    double half[3];
    for (int i = 0; i < 3; ++i) {
        // Halved apart, so that no sum of two huge bounds overflows.
        centre_[i] = box.min[i] / 2 + box.max[i] / 2;
        half[i] = box.max[i] / 2 - box.min[i] / 2;
    }
    double radius = std::hypot(half[0], half[1], half[2]);
    if (!(radius > 0.0) || !std::isfinite(radius))
        radius = 1.0;  // a single point, or a box beyond the doubles
    const double a = turn.azimuth * std::numbers::pi / 180.0;
    const double e = turn.elevation * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a), ce = std::cos(e), se = std::sin(e);
    // In ball units p = (x - centre) / radius: right u = ca px + sa py; away
    // d = -sa px + ca py; up v = ce pz + se d; depth (away) = ce d - se pz.
    const double right[3] = {ca, sa, 0.0};
    const double up[3] = {-se * sa, se * ca, ce};
    const double away[3] = {-ce * sa, ce * ca, -se};
    const double side = std::min(width, height);
    double scale = kBallShare * side;
    if (turn.perspective) {
        // Seen from kCameraDistance: a point at depth d grows by D / (D + d);
        // the nearest point of the ball, at -1, must still fit.
        scale *= (kCameraDistance - 1.0) / kCameraDistance;
        for (int i = 0; i < 3; ++i)
            w_[i] = away[i] / radius;
        w0_ = kCameraDistance;
        scale *= kCameraDistance;
    }
    for (int i = 0; i < 3; ++i) {
        u_[i] = scale * right[i] / radius;
        v_[i] = -scale * up[i] / radius;  // rows grow downwards
        uf_[i] = static_cast<float>(u_[i]);
        vf_[i] = static_cast<float>(v_[i]);
        wf_[i] = static_cast<float>(w_[i]);
    }
    w0f_ = static_cast<float>(w0_);
    cxf_ = static_cast<float>(cx_);
    cyf_ = static_cast<float>(cy_);
}

TScreenPoint TProjection3d::Project(double x, double y, double z) const {
    const TMap m{centre_, u_, v_, w_, w0_, cx_, cy_};
    return ProjectWith(m, x, y, z);
}

TPoint TProjection3d::Pixel(double x, double y, double z) const {
    const TScreenPoint p = Project(x, y, z);
    return {FloorHeld(p.x), FloorHeld(p.y)};
}

namespace {

VITRELL_VECTOR_CLONES
void PixelsWith(const TFloatMap& m, const float* dx, const float* dy, const float* dz,
                std::size_t n, TPoint* points) {
    for (std::size_t k = 0; k < n; ++k)
        points[k] = OffsetPixelWith(m, dx[k], dy[k], dz[k]);
}

}  // namespace

void TProjection3d::Pixels(const float* dx, const float* dy, const float* dz, std::size_t n,
                           TPoint* points) const {
    PixelsWith(TFloatMap{uf_, vf_, wf_, w0f_, cxf_, cyf_}, dx, dy, dz, n, points);
}

TPoint TProjection3d::OffsetPixel(float dx, float dy, float dz) const {
    return OffsetPixelWith(TFloatMap{uf_, vf_, wf_, w0f_, cxf_, cyf_}, dx, dy, dz);
}
