// The scales of a plot row at a size, as the main window's plots compute them
// and as the explorer fits a view of that row.
#pragma once

#include <cstdint>

#include "core/extremes.h"
#include "present/plots/plot_rows.h"
#include "present/plots/point_mapping.h"

// column = trunc(across * columns.scale + columns.centre), from the
// horizontal array's time or value; row = trunc(cY - v * sV), kept as
// rows = {-sV, cY}.
struct TRowScales {
    TAxisMapping columns;
    TAxisMapping rows;
    std::int32_t axisX;  // the column of the vertical axis

    // The same bits, -0 and NaN included: every value maps alike.
    bool Same(const TRowScales& other) const;
};

// The greatest and least of the variables the row's rule names.
double MaxOf(const TExtremes& e, TExtremesOf of);
double MinOf(const TExtremes& e, TExtremesOf of);

// The scales in the row's order (TPlotRow::horizontalFirst: where both fail,
// the order decides which failure shows): the time scale with time 0 on
// column 30, or FitScale of the extremes over the whole width or height with
// the value 0 on the middle pixel. Throws as FitScale and TimeScale do.
TRowScales ScalesOf(const TPlotRow& row, std::int32_t lastStep, double h, const TExtremes& extremes,
                    TPlotSize size);
