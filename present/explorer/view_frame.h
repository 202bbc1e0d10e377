// What an explorer view shows: a rectangle of the data mapped to the pixels of
// a surface, in the same form as the main window's plots map their values,
// column = trunc(u * su + cu) and row = trunc(v * sv + cv) with sv < 0 (up is
// up). A frame made for one size keeps its data rectangle at any other, so a
// view re-drawn after a resize shows the same part of the data.
#pragma once

#include <cstdint>

#include "present/plots/point_mapping.h"

// The data's extent: the smallest rectangle holding every point.
struct TDataBounds {
    double uMin, uMax, vMin, vMax;
};

struct TViewFrame {
    TAxisMapping columns{1.0, 0.0};
    TAxisMapping rows{-1.0, 0.0};
    std::int32_t width = 1;
    std::int32_t height = 1;

    // The same data rectangle on a surface of this size; the same frame when
    // the size is the same, so its pixels are too.
    TViewFrame At(std::int32_t w, std::int32_t h) const;
    // The data value at a position in pixels (fractions allowed).
    double U(double column) const { return (column - columns.centre) / columns.scale; }
    double V(double row) const { return (row - rows.centre) / rows.scale; }
    // A value's position in pixels, unrounded.
    double Column(double u) const { return u * columns.scale + columns.centre; }
    double Row(double v) const { return v * rows.scale + rows.centre; }
    // The data rectangle: left and right edges, top and bottom edges.
    double Left() const { return U(0); }
    double Right() const { return U(width); }
    double Top() const { return V(0); }
    double Bottom() const { return V(height); }

    // Magnified by factor (> 1: closer) about the pixel (x, y), which keeps
    // showing the same value.
    TViewFrame Zoomed(double factor, double x, double y) const;
    // The data moved by (dx, dy) pixels, as a drag does.
    TViewFrame Panned(double dx, double dy) const;
    // The rectangle between two pixel corners stretched over the surface.
    TViewFrame Boxed(double x0, double y0, double x1, double y1) const;
};

// A frame of the given size whose data rectangle spans bounds with a margin
// of margin pixels on each side; an empty extent gets a unit around it.
TViewFrame FitFrame(const TDataBounds& bounds, std::int32_t width, std::int32_t height,
                    std::int32_t margin);

// Whether a view may take this frame for data of these bounds: finite
// scales, every point of the data within 2^29 pixels of the surface (so the
// raster's 32-bit coordinates and its clipping stay exact, and no point
// fails to map), and a pixel no finer than the doubles can tell apart.
bool FrameIsUsable(const TViewFrame& frame, const TDataBounds& bounds);
