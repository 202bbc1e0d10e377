// The map of a plane: each cell's lambda1 on a diverging scale, blue below
// zero and red above, white at zero (the line that parts chaos from order,
// marked on the colour bar), or its period on a categorical scale, with the
// colour bar, numbered axes and the failed cells marked in grey with a cross.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/sweep/plane_grid.h"
#include "present/raster/surface.h"

// What the map colours.
enum class TMapMeasure { kLambda1, kPeriod };

// The cells' measures as their lines come, a float each: a plane of 10^6
// cells holds 4 MB.
class TPlaneMapCells {
public:
    TPlaneMapCells(const TPlaneGrid& grid, TMapMeasure measure, std::size_t field);
    // The line of cell (values, tab, fields); field is the measure's place
    // among the line's fields, counted from 0 at the first value.
    void Add(std::int64_t cell, const std::string& line, const std::string& separator);
    TMapMeasure Measure() const { return measure_; }

    std::int64_t across;
    std::int64_t up;
    double acrossLow, acrossHigh, upLow, upHigh;  // the first and last values
    std::vector<float> values;                    // row order; NaN for a failed cell
    std::vector<std::string> failures;            // the messages, in the order met

private:
    TMapMeasure measure_;
    std::size_t field_;
};

inline constexpr std::int32_t kMapWidth = 900;
inline constexpr std::int32_t kMapHeight = 700;

// The plotting area of a map on a surface of width x height: the cells fill
// left <= x < right, top <= y < bottom.
struct TMapArea {
    std::int32_t left, top, right, bottom;
};
TMapArea MapArea(std::int32_t width, std::int32_t height);

// Draws the map on a white surface of any size (kMapWidth x kMapHeight
// reads best); acrossName and upName label the axes, separator writes their
// numbers.
void DrawPlaneMap(const TPlaneMapCells& cells, const std::string& acrossName,
                  const std::string& upName, const std::string& separator, TSurface& surface);
