// A row's scales from the extremes, the time span and the size.
#include "present/plots/row_scales.h"

#include <bit>

#include "present/plots/plot_scale.h"

// Bit patterns are compared, not values: 0.0 and -0.0 count as different, while a NaN matches a
// NaN with the same bits.
bool TRowScales::Same(const TRowScales& other) const {
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    return same(columns.scale, other.columns.scale) && same(columns.centre, other.columns.centre) &&
           same(rows.scale, other.rows.scale) && same(rows.centre, other.rows.centre) &&
           axisX == other.axisX;
}

// kAll leaves the switch for the return below it, which therefore needs maxAll to be filled in.
double MaxOf(const TExtremes& e, TExtremesOf of) {
    switch (of) {
        case TExtremesOf::kX1:
            return e.maxX1;
        case TExtremesOf::kX2:
            return e.maxX2;
        case TExtremesOf::kX3:
            return e.maxX3;
        case TExtremesOf::kAll:
            break;
    }
    return e.maxAll;
}

double MinOf(const TExtremes& e, TExtremesOf of) {
    switch (of) {
        case TExtremesOf::kX1:
            return e.minX1;
        case TExtremesOf::kX2:
            return e.minX2;
        case TExtremesOf::kX3:
            return e.minX3;
        case TExtremesOf::kAll:
            break;
    }
    return e.minAll;
}

TRowScales ScalesOf(const TPlotRow& row, std::int32_t lastStep, double h, const TExtremes& extremes,
                    TPlotSize size) {
    // hw and hh are whole pixels; the centre is that pixel as a real.
    const std::int32_t hw = size.width / 2;
    // An odd size loses its half pixel here: height 301 gives hh = 150, and the span fitted below
    // is 300.
    const std::int32_t hh = size.height / 2;
    TRowScales scales{};
    const auto horizontal = [&] {
        if (row.horizontal.rule == TScaleRule::kTime) {
            // The time 0 lies on column 30.
            scales.columns = {TimeScale(size.width, lastStep, h), 30.0};
            scales.axisX = 30;
        } else {
            // With width 400, max 4 and min -5 the scale is the smaller of 200/4 and 200/5, so 40:
            // value -5 lands on column 0, and 4 on column 360.
            scales.columns = {FitScale(2.0 * hw, MaxOf(extremes, row.horizontal.extremes),
                                       MinOf(extremes, row.horizontal.extremes)),
                              static_cast<double>(hw)};
            scales.axisX = hw;
        }
    };
    const auto vertical = [&] {
        // row = trunc(cY - v * sV) is trunc(v * (-sV) + cY): the negation is
        // exact.
        scales.rows = {-FitScale(2.0 * hh, MaxOf(extremes, row.vertical.extremes),
                                 MinOf(extremes, row.vertical.extremes)),
                       static_cast<double>(hh)};
    };
    // Either step can throw, so the order decides which failure the caller sees when both would
    // fail, say EZeroDivide from a zero extreme on one axis and EOverflow on the other.
    if (row.horizontalFirst) {
        horizontal();
        vertical();
    } else {
        vertical();
        horizontal();
    }
    return scales;
}
