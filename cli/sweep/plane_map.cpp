// The map's cells fill the plotting area, each value at its cell's centre,
// so the numbered marks on the axes stand under and beside the cells they
// name. Colours are worked out per pixel from the cell it falls in, so a
// plane of any size draws at the picture's size.
#include "cli/sweep/plane_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/run_params.h"
#include "present/explorer/view_ticks.h"

namespace {

constexpr std::int32_t kLeft = 80;
constexpr std::int32_t kTop = 34;
constexpr std::int32_t kRight = 150;  // the colour bar and its labels
constexpr std::int32_t kBottom = 56;
constexpr std::int32_t kBarWidth = 22;
constexpr std::int32_t kCharWidth = 7;  // about, for centring the labels
constexpr TColor kFailed = 0x808080;

TColor Rgb(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

TColor Mix(double t, int r0, int g0, int b0, int r1, int g1, int b1) {
    const auto at = [t](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
    };
    return Rgb(at(r0, r1), at(g0, g1), at(b0, b1));
}

// Blue below zero, red above, white at it; t from -1 to 1.
TColor Diverging(double t) {
    if (t < 0)
        return Mix(-t, 247, 247, 247, 33, 102, 172);
    return Mix(t, 247, 247, 247, 178, 24, 43);
}

// The period's categories: 0 (settles), 1 to 8, and more than 8.
constexpr int kPeriods = 10;
TColor PeriodColor(double period) {
    static const TColor kColors[kPeriods] = {
        Rgb(220, 220, 220), Rgb(31, 119, 180), Rgb(255, 127, 14),  Rgb(44, 160, 44),
        Rgb(148, 103, 189), Rgb(140, 86, 75),  Rgb(227, 119, 194), Rgb(188, 189, 34),
        Rgb(23, 190, 207),  Rgb(0, 0, 0),
    };
    const auto category = static_cast<int>(std::min<double>(period, kPeriods - 1));
    return kColors[std::max(category, 0)];
}
const char* PeriodLabel(int category) {
    static const char* const kLabels[kPeriods] = {"0 (settles)", "1", "2", "3", "4",
                                                  "5",           "6", "7", "8", "> 8"};
    return kLabels[category];
}

void Box(TSurface& surface, std::int32_t left, std::int32_t top, std::int32_t right,
         std::int32_t bottom) {
    surface.SetPenColor(clBlack);
    surface.MoveTo(left, top);
    surface.LineTo(right, top);
    surface.LineTo(right, bottom);
    surface.LineTo(left, bottom);
    surface.LineTo(left, top);
}

// Where a value of an axis of count cells from low to high falls, in
// pixels from the area's start of length pixels: at its cell's centre.
double Place(double value, double low, double high, std::int64_t count, std::int32_t length) {
    const double cell = static_cast<double>(length) / static_cast<double>(count);
    const double index =
        count > 1 ? (value - low) / (high - low) * static_cast<double>(count - 1) : 0;
    return (index + 0.5) * cell;
}

}  // namespace

TMapArea MapArea(std::int32_t width, std::int32_t height) {
    return {kLeft, kTop, std::max(width - kRight, kLeft + 1), std::max(height - kBottom, kTop + 1)};
}

TPlaneMapCells::TPlaneMapCells(const TPlaneGrid& grid, TMapMeasure measure, std::size_t field)
    : across(static_cast<std::int64_t>(grid.acrossValues.size())),
      up(static_cast<std::int64_t>(grid.upValues.size())),
      values(static_cast<std::size_t>(grid.Cells()), std::numeric_limits<float>::quiet_NaN()),
      measure_(measure),
      field_(field) {
    // The values read as the cells' runs read them; the separator is that of
    // the texts, a character outside every number.
    const auto read = [](const std::string& text) {
        std::string plain = text;
        for (char& c : plain) {
            if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E')
                c = '.';
        }
        return ConvertReal(plain, ".");
    };
    acrossLow = read(grid.acrossValues.front().text);
    acrossHigh = read(grid.acrossValues.back().text);
    upLow = read(grid.upValues.front().text);
    upHigh = read(grid.upValues.back().text);
}

void TPlaneMapCells::Add(std::int64_t cell, const std::string& line, const std::string& separator) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    if (fields.size() == 3) {
        if (std::find(failures.begin(), failures.end(), fields[2]) == failures.end())
            failures.push_back(fields[2]);
        return;
    }
    if (field_ < fields.size())
        values[static_cast<std::size_t>(cell)] =
            static_cast<float>(ConvertReal(fields[field_], separator));
}

void DrawPlaneMap(const TPlaneMapCells& cells, const std::string& acrossName,
                  const std::string& upName, const std::string& separator, TSurface& surface) {
    Blank(surface);
    const TMapArea area = MapArea(surface.Width(), surface.Height());
    const std::int32_t right = area.right;
    const std::int32_t bottom = area.bottom;
    const std::int32_t width = right - kLeft;
    const std::int32_t height = bottom - kTop;
    const bool lambda = cells.Measure() == TMapMeasure::kLambda1;
    double reach = 0;
    for (const float v : cells.values) {
        if (!std::isnan(v))
            reach = std::max(reach, std::abs(static_cast<double>(v)));
    }
    if (reach == 0)
        reach = 1;
    const auto colorOf = [&](float v) {
        if (std::isnan(v))
            return kFailed;
        return lambda ? Diverging(static_cast<double>(v) / reach)
                      : PeriodColor(static_cast<double>(v));
    };
    // Row by row of pixels, the cells' colours; a failed cell's pixels are
    // grey, crossed by a white diagonal hatch so that no colour of either
    // scale passes for one.
    for (std::int32_t py = 0; py < height; ++py) {
        const std::int64_t row =
            cells.up - 1 - std::min<std::int64_t>(py * cells.up / height, cells.up - 1);
        for (std::int32_t px = 0; px < width; ++px) {
            const std::int64_t column =
                std::min<std::int64_t>(px * cells.across / width, cells.across - 1);
            const float v = cells.values[static_cast<std::size_t>(row * cells.across + column)];
            TColor color = colorOf(v);
            if (std::isnan(v) && (px + py) % 6 == 0)
                color = clWhite;
            surface.SetPixel(kLeft + px, kTop + py, color);
        }
    }
    Box(surface, kLeft - 1, kTop - 1, right, bottom);
    // The numbered marks: across below, up at the left.
    surface.SetPenColor(clBlack);
    for (const TTick& tick : NiceTicks(std::min(cells.acrossLow, cells.acrossHigh),
                                       std::max(cells.acrossLow, cells.acrossHigh), 8, separator)) {
        const auto x =
            kLeft + static_cast<std::int32_t>(std::lround(
                        Place(tick.value, cells.acrossLow, cells.acrossHigh, cells.across, width)));
        surface.SetPenColor(clBlack);
        surface.MoveTo(x, bottom);
        surface.LineTo(x, bottom + 6);
        surface.TextOut(x - static_cast<std::int32_t>(tick.text.size()) * kCharWidth / 2,
                        bottom + 8, tick.text);
    }
    for (const TTick& tick : NiceTicks(std::min(cells.upLow, cells.upHigh),
                                       std::max(cells.upLow, cells.upHigh), 8, separator)) {
        const auto y = bottom - static_cast<std::int32_t>(std::lround(Place(
                                    tick.value, cells.upLow, cells.upHigh, cells.up, height)));
        surface.SetPenColor(clBlack);
        surface.MoveTo(kLeft - 7, y);
        surface.LineTo(kLeft - 1, y);
        surface.TextOut(kLeft - 10 - static_cast<std::int32_t>(tick.text.size()) * kCharWidth,
                        y - 7, tick.text);
    }
    surface.TextOut(kLeft + width / 2 - static_cast<std::int32_t>(acrossName.size()) * kCharWidth,
                    bottom + 30, acrossName);
    surface.TextOut(8, kTop + height / 2 - 7, upName);
    // The colour bar.
    const std::int32_t barLeft = right + 24;
    const std::int32_t barRight = barLeft + kBarWidth;
    if (lambda) {
        for (std::int32_t py = 0; py < height; ++py) {
            const double t = 1 - 2 * (py + 0.5) / height;
            for (std::int32_t px = barLeft; px < barRight; ++px)
                surface.SetPixel(px, kTop + py, Diverging(t));
        }
        Box(surface, barLeft - 1, kTop - 1, barRight, bottom);
        const auto mark = [&](double t, const std::string& text, std::int32_t reachOut) {
            const auto y = kTop + static_cast<std::int32_t>(std::lround((1 - t) / 2 * height));
            surface.SetPenColor(clBlack);
            surface.MoveTo(barLeft - reachOut, y);
            surface.LineTo(barRight + 4, y);
            surface.TextOut(barRight + 8, y - 7, text);
        };
        for (const TTick& tick : NiceTicks(-reach, reach, 6, separator)) {
            if (tick.value != 0)
                mark(tick.value / reach, tick.text, 0);
        }
        // Zero parts chaos (above) from order: drawn across the whole bar.
        mark(0, "0", 6);
        surface.TextOut(barLeft - 4, kTop - 22, "λ1");
    } else {
        const std::int32_t band = std::min(height / kPeriods, 40);
        for (int category = 0; category < kPeriods; ++category) {
            const std::int32_t top = kTop + category * band;
            for (std::int32_t py = top + 2; py < top + band - 2; ++py) {
                for (std::int32_t px = barLeft; px < barRight; ++px)
                    surface.SetPixel(px, py, PeriodColor(category));
            }
            surface.TextOut(barRight + 6, top + band / 2 - 7, PeriodLabel(category));
        }
        surface.TextOut(barLeft - 4, kTop - 22, "period");
    }
    if (!cells.failures.empty()) {
        std::string legend = "failed:";
        for (const std::string& message : cells.failures)
            legend += (legend.size() == 7 ? " " : "; ") + message;
        for (std::int32_t py = 8; py < 20; ++py) {
            for (std::int32_t px = kLeft; px < kLeft + 12; ++px)
                surface.SetPixel(px, py, (px + py) % 6 == 0 ? clWhite : kFailed);
        }
        surface.TextOut(kLeft + 16, 6, legend);
    }
}
