// One panel of a command-line chart: a rectangle of a surface with a value
// range across and one up, axes with arrow heads, the two names and the
// range labels drawn as the window's plots draw theirs, and places for
// values. The sweep's diagram stacks two, the return maps stand side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "present/raster/surface.h"

struct TChartRange {
    double low;
    double high;
};

// From the least to the greatest of values; 0 to 1 for none, and one unit
// either side of a single value, so that every range has room.
TChartRange RangeOf(const std::vector<double>& values);

class TChartPanel {
public:
    // The panel fills width x height pixels of surface from (left, top).
    TChartPanel(TSurface& surface, std::int32_t left, std::int32_t top, std::int32_t width,
                std::int32_t height, TChartRange across, TChartRange up);

    // The pixel column of a value across, the row of a value up; the range's
    // ends fall on the plotting area's edges, 4 pixels inside the axes.
    std::int32_t X(double across) const;
    std::int32_t Y(double up) const;
    void Dot(double across, double up, TColor color) { surface_.SetPixel(X(across), Y(up), color); }
    // The row of the axis across.
    std::int32_t AxisRow() const;
    // A line across the whole plotting area at a value up.
    void LineAcross(double up, TColor color);
    // The axes last, over the points; separator writes the labels' numbers.
    void DrawAxes(const std::string& acrossName, const std::string& upName,
                  const std::string& separator);

private:
    TSurface& surface_;
    std::int32_t left_, top_, width_, height_;
    TChartRange across_, up_;
};
