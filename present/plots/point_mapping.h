// The one mapping of curve points to pixels, for the main window's plots and
// the explorer's views alike: a run of points decided in doubles where that
// gives the extended mapping's result (see DecidedInDoubles), in loops the
// compiler can run in vectors, and the points the doubles leave open mapped
// one by one in extended arithmetic. Mapped in extended arithmetic point by
// point instead, the plots of 10^6 steps take 1.8 times as long (plots_bench;
// see the note atop present/plots/plots.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/sample.h"
#include "present/raster/surface.h"

// The mapping trunc(v * scale + centre) of one coordinate. A row mapping
// trunc(c - v * s) passes -s as scale: v * (-s) + c is exactly c - v * s in
// doubles and in extended arithmetic.
struct TAxisMapping {
    double scale;
    double centre;
};

// Points (u, v) read in place with strides in doubles: a run's samples
// (&X2[0].x, or &X1[0].t for the time, 2 doubles apart) or any other array.
struct TStridedPoints {
    const double* u;
    std::ptrdiff_t uStride;
    const double* v;
    std::ptrdiff_t vStride;

    double U(std::int64_t i) const { return u[i * uStride]; }
    double V(std::int64_t i) const { return v[i * vStride]; }
    TStridedPoints From(std::int64_t first) const {
        return {u + first * uStride, uStride, v + first * vStride, vStride};
    }
};

// Fill points[0, n) from the first n points and return whether the doubles
// decided every coordinate; where they did not, the points are unspecified.
bool MapStridedPoints(const TStridedPoints& from, TAxisMapping columns, TAxisMapping rows,
                      std::size_t n, TPoint* points);

// The same for a run's samples. Column from the value of across, row from
// the value of up:
bool MapValuesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                       TAxisMapping rows, std::size_t n, TPoint* points);
// Column from the time of across, row from the value of up:
bool MapTimesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                      TAxisMapping rows, std::size_t n, TPoint* points);
// Every point in one column, row from the value of up:
bool MapValuesInColumn(std::int32_t column, const TSample* up, TAxisMapping rows, std::size_t n,
                       TPoint* points);

// What a point that does not map does to its curve.
enum class TFailingPoint {
    // The main window's plots: the curve ends there, after the points before
    // it, with the EInvalidOp of a pixel outside the signed 64-bit range (the
    // low 32 bits of any other are the coordinate, however far).
    kThrows,
    // The explorer: a point that is not finite or lies 2^62 pixels away or
    // more is left out, the line broken there.
    kBreaks,
};

// One point in extended arithmetic where the doubles leave it open. With
// kThrows, true or an exception; with kBreaks, false for a point left out.
bool MapPointExactly(double u, double v, TAxisMapping columns, TAxisMapping rows,
                     TFailingPoint failing, TPoint& point);

// Points first to first + n - 1 mapped into points[0, n) and handed on in
// runs, draw(points, count) for each: the whole run where the doubles decide
// it, else point by point. A failing point ends the run before it; then, as
// failing says, the exception goes on once that run is drawn, or
// breakLine() is called and the next run starts after the point.
template <class TDraw, class TBreakLine>
void MapAndDraw(const TStridedPoints& from, std::int64_t first, std::size_t n, TAxisMapping columns,
                TAxisMapping rows, TFailingPoint failing, TPoint* points, TDraw&& draw,
                TBreakLine&& breakLine) {
    if (MapStridedPoints(from.From(first), columns, rows, n, points)) {
        draw(points, n);
        return;
    }
    std::size_t count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const auto i = first + static_cast<std::int64_t>(k);
        bool mapped = false;
        try {
            mapped = MapPointExactly(from.U(i), from.V(i), columns, rows, failing, points[count]);
        } catch (...) {
            // A failure goes on once the points before it show.
            draw(points, count);
            throw;
        }
        if (mapped) {
            ++count;
            continue;
        }
        draw(points, count);
        breakLine();
        count = 0;
    }
    draw(points, count);
}
