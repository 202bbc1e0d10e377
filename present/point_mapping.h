// The coordinates of a run of samples at once, decided in doubles where that
// gives the extended mapping's result (see DecidedInDoubles), in loops the
// compiler can run in vectors.
#pragma once

#include <cstddef>

#include "core/sample.h"
#include "present/surface.h"

// Each fills one coordinate of points[0, n) with trunc(v * scale + centre),
// v the sample's value or time, and returns whether the doubles decided every
// one; where they did not, the coordinates are unspecified. A row mapping
// trunc(c - v * s) passes -s as scale: v * (-s) + c is exactly c - v * s in
// doubles.
bool MapValuesToColumns(const TSample* samples, std::size_t n, double scale, double centre,
                        TPoint* points);
bool MapValuesToRows(const TSample* samples, std::size_t n, double scale, double centre,
                     TPoint* points);
bool MapTimesToColumns(const TSample* samples, std::size_t n, double scale, double centre,
                       TPoint* points);
