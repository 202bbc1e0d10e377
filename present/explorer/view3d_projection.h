// How the 3D view turns (x, y, z) into a pixel: the data's box scaled into a
// ball that fits the surface whatever the turn, turned by an azimuth about
// the z axis and an elevation above the x-y plane, and seen straight on
// (orthographic) or from a camera three ball radii away (perspective).
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/raster/surface.h"

// What the user turns: the angles in degrees and the kind of projection.
struct TView3dTurn {
    double azimuth = 35.0;    // about the z axis; 0: x to the right, y away
    double elevation = 20.0;  // above the x-y plane; positive: seen from above
    bool perspective = false;
};

// The box the view fits: every sample and every marked point inside it.
struct TBox3 {
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};

    // Grown to take in (x, y, z).
    void Take(double x, double y, double z);
};

// Screen coordinates in pixels, fractional; (0, 0) is the top-left corner of
// the top-left pixel.
struct TScreenPoint {
    double x;
    double y;
};

class TProjection3d {
public:
    TProjection3d(const TBox3& box, const TView3dTurn& turn, std::int32_t width,
                  std::int32_t height);

    // Single points (the box's corners, the equilibria) in doubles.
    TScreenPoint Project(double x, double y, double z) const;
    // The pixel Project's point falls in; far off points are held at
    // +-2^20 pixels, where the surface clips them like any other.
    TPoint Pixel(double x, double y, double z) const;

    // The samples, read as floats: their offsets (dx, dy, dz) from the box's
    // centre. Points [0, n) in loops that run in vectors, and one point with
    // the same float operations and so the same pixel.
    void Pixels(const float* dx, const float* dy, const float* dz, std::size_t n,
                TPoint* points) const;
    TPoint OffsetPixel(float dx, float dy, float dz) const;
    // The box's centre, from which the offsets are taken.
    const double* Centre() const { return centre_; }

private:
    // With d = (x, y, z) - centre: screen x = cx + u . d / (w . d + w0), screen
    // y likewise with v; orthographic: w = 0, w0 = 1, and the division by 1
    // is exact.
    double centre_[3];
    double u_[3], v_[3], w_[3];
    double w0_;
    double cx_, cy_;
    // The same in floats, for the samples.
    float uf_[3], vf_[3], wf_[3];
    float w0f_, cxf_, cyf_;
};
