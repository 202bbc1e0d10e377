// The plots of a run, one row each: what a plot shows and how, and what it is
// called. The run, the window, the command line, the benchmarks and the tests
// read their plots from here; a new view is a new row (and, where its points
// come another way, a new scale rule with its mapping in present/plots/plots.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "present/raster/surface.h"

// The arrays of a run: X1 holds x, X2 y, X3 z.
enum class TVariable { kX1, kX2, kX3 };

// Whose extremes set a scale: one variable's, or all three's (minAll, maxAll).
enum class TExtremesOf { kX1, kX2, kX3, kAll };

// How an axis maps a value to a pixel.
enum class TScaleRule {
    // Columns from the time of the curve's horizontal array: time 0 on
    // column 30 and the last sample near the right border, sT = (W - 30) /
    // (lastStep * h).
    kTime,
    // The value 0 on the middle column or row and the value of the larger
    // magnitude on the border: FitScale of the extremes over the span.
    kFit,
};

struct TAxisRule {
    TScaleRule rule;
    TExtremesOf extremes;  // kFit only
};

// One curve: a point per sample, its column from the horizontal array (its
// time or its value, as the horizontal rule says), its row from the value of
// the vertical array.
struct TPlotCurve {
    TVariable horizontal;
    TVariable vertical;
    TColor color;
};

struct TPlotSize {
    std::int32_t width;
    std::int32_t height;
};

struct TPlotRow {
    // The surface at the window's design size; the command line draws at it.
    TPlotSize size;
    // Where the window places the plot, its top-left corner.
    std::int32_t windowX, windowY;
    TAxisRule horizontal;
    TAxisRule vertical;  // kFit
    // Which scale is computed first: where both fail, its failure shows.
    bool horizontalFirst;
    // In drawing order: a later curve covers an earlier one where they cross.
    std::span<const TPlotCurve> curves;
    // The labels beside the arrow heads of the horizontal and vertical axis.
    const char* hLabel;
    const char* vLabel;
    // The window's control, the file of `--plots`, the name "Save as PNG"
    // offers, and what a screen reader reads.
    const char* control;
    const char* plotsFile;
    const char* saveFile;
    const char* accessibleName;
    const char* accessibleDescription;
};

inline constexpr TPlotCurve kTimeCurves[] = {
    {TVariable::kX1, TVariable::kX1, clRed},
    {TVariable::kX1, TVariable::kX2, clBlue},
    {TVariable::kX1, TVariable::kX3, clGreen},
};
inline constexpr TPlotCurve kXyCurves[] = {{TVariable::kX2, TVariable::kX1, clBlue}};
inline constexpr TPlotCurve kZyCurves[] = {{TVariable::kX2, TVariable::kX3, clGreen}};

// The plots of a run in the order it draws them.
inline constexpr std::array<TPlotRow, 3> kPlotRows{{
    {{345, 249},
     8,
     8,
     {TScaleRule::kTime, TExtremesOf::kAll},
     {TScaleRule::kFit, TExtremesOf::kAll},
     true,
     kTimeCurves,
     "T",
     "X",
     "iimg",
     "time.png",
     "vitrell-x1-x2-x3-t.png",
     "График X1, X2, X3 от времени T",
     "Временной график: X1, X2 и X3 в зависимости от времени T."},
    {{618, 337},
     360,
     8,
     {TScaleRule::kFit, TExtremesOf::kX2},
     {TScaleRule::kFit, TExtremesOf::kX1},
     true,
     kXyCurves,
     "X2",
     "X1",
     "iimg2",
     "xy.png",
     "vitrell-x1-x2.png",
     "Фазовый портрет X1 от X2",
     "Фазовая плоскость: X1 в зависимости от X2."},
    {{617, 337},
     360,
     352,
     {TScaleRule::kFit, TExtremesOf::kX2},
     {TScaleRule::kFit, TExtremesOf::kX3},
     false,
     kZyCurves,
     "X2",
     "X3",
     "iimg3",
     "zy.png",
     "vitrell-x3-x2.png",
     "Фазовый портрет X3 от X2",
     "Фазовая плоскость: X3 в зависимости от X2."},
}};

inline constexpr int kPlotCount = static_cast<int>(kPlotRows.size());

// The curves of all the plots.
constexpr int RunCurves() {
    int curves = 0;
    for (const TPlotRow& row : kPlotRows)
        curves += static_cast<int>(row.curves.size());
    return curves;
}

// A run's surfaces, one per row of kPlotRows, in its order.
using TPlotSurfaces = std::span<TSurface* const>;
