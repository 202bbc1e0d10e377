// The pixels of a run of samples at once, decided in doubles where that gives
// the extended mapping's result (see DecidedInDoubles), in loops the compiler
// can run in vectors. Mapped in extended arithmetic point by point instead,
// the plots of 10^6 steps take 1.8 times as long (plots_bench; see the note
// atop present/plots/plots.cpp).
#pragma once

#include <cstddef>

#include "core/sample.h"
#include "present/raster/surface.h"

// The mapping trunc(v * scale + centre) of one coordinate. A row mapping
// trunc(c - v * s) passes -s as scale: v * (-s) + c is exactly c - v * s in
// doubles.
struct TAxisMapping {
    double scale;
    double centre;
};

// Fill points[0, n) from samples[0, n) and return whether the doubles decided
// every coordinate; where they did not, the points are unspecified.
// Column from the value of across, row from the value of up:
bool MapValuesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                       TAxisMapping rows, std::size_t n, TPoint* points);
// Column from the time of across, row from the value of up:
bool MapTimesToPoints(const TSample* across, TAxisMapping columns, const TSample* up,
                      TAxisMapping rows, std::size_t n, TPoint* points);
// Every point in one column, row from the value of up:
bool MapValuesInColumn(std::int32_t column, const TSample* up, TAxisMapping rows, std::size_t n,
                       TPoint* points);
