// The diagram's panels share one value range across, so a value's maxima and
// its lambda1 stand in the same pixel column.
#include "cli/diagram.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cli/chart_panel.h"

namespace {

// Takes the ends from the first and last column alone, so the columns must come in order of value,
// rising or falling, for the range to cover those between. Both panels get their range here, which
// keeps them aligned.
TChartRange ValueRange(const std::vector<TDiagramColumn>& columns) {
    // front() and back() on an empty vector are undefined, so a sweep without columns is passed on
    // as an empty list.
    if (columns.empty())
        return RangeOf({});
    return RangeOf({columns.front().value, columns.back().value});
}

void DrawLyapunovPanel(const std::vector<TDiagramColumn>& columns, const std::string& name,
                       const std::string& separator, TSurface& surface) {
    // The zero line always shows.
    std::vector<double> lambdas = {0.0};
    for (const TDiagramColumn& column : columns) {
        if (column.lambda1)
            lambdas.push_back(*column.lambda1);
    }
    // Starts at row kDiagramHeight, where the maxima's panel ends, so the surface must be taller
    // than kDiagramHeight by kLyapunovPanelHeight to hold both.
    TChartPanel panel(surface, 0, kDiagramHeight, surface.Width(), kLyapunovPanelHeight,
                      ValueRange(columns), RangeOf(lambdas));
    panel.LineAcross(0.0, clRed);
    // True while the column before had a lambda1. A column without one breaks the curve, so no
    // line bridges a value that has no exponent.
    bool joined = false;
    for (const TDiagramColumn& column : columns) {
        if (!column.lambda1) {
            joined = false;
            continue;
        }
        const std::int32_t x = panel.X(column.value);
        const std::int32_t y = panel.Y(*column.lambda1);
        surface.SetPenColor(clBlue);
        if (joined)
            surface.LineTo(x, y);
        else
            surface.MoveTo(x, y);
        // A value with gaps on both sides gets only a MoveTo, so this pixel is what makes it
        // visible.
        surface.SetPixel(x, y, clBlue);
        joined = true;
    }
    panel.DrawAxes(name, "λ1", separator);
}

// Red is the lowest byte of a TColor, so 0xC0C0FF is full red with paler green and blue.
constexpr TColor kFailedBand = 0xC0C0FF;  // light red
constexpr std::int32_t kBandRows = 7;
constexpr std::int32_t kLegendX = 100;

// Each failed value's share of the value axis, on the rows just above it,
// and one legend line naming the messages in the order met.
void DrawFailures(const std::vector<TDiagramColumn>& columns, const TChartPanel& panel,
                  TSurface& surface) {
    if (columns.empty())
        return;
    // The number of steps between neighbouring values, at least 1 so that a single column does not
    // divide by zero below.
    const std::int32_t gaps =
        std::max<std::int32_t>(static_cast<std::int32_t>(columns.size()) - 1, 1);
    // The absolute value lets a sweep run downwards as well.
    const std::int32_t span = std::abs(panel.X(columns.back().value) - panel.X(columns.front().value));
    // Half the distance between neighbours, taking the values as evenly spaced: 5 columns over 700
    // pixels give 700 / (2 * 4) = 87, a band of 175 pixels. The minimum of 1 keeps a band 3 pixels
    // wide in a dense sweep.
    const std::int32_t half = std::max<std::int32_t>(span / (2 * gaps), 1);
    const std::int32_t axisY = panel.AxisRow();
    std::vector<std::string> messages;
    for (const TDiagramColumn& column : columns) {
        if (column.failure.empty())
            continue;
        const std::int32_t x = panel.X(column.value);
        for (std::int32_t bx = x - half; bx <= x + half; ++bx) {
            // Stops one row short of axisY, so the axis row itself stays clear.
            for (std::int32_t y = axisY - kBandRows; y < axisY; ++y)
                surface.SetPixel(bx, y, kFailedBand);
        }
        // Many values often fail alike, so each distinct message is kept once.
        if (std::find(messages.begin(), messages.end(), column.failure) == messages.end())
            messages.push_back(column.failure);
    }
    if (messages.empty())
        return;
    std::string legend = "failed:";
    // The length is 7 only while the legend is still the bare "failed:", so two messages read
    // "failed: a; b".
    for (const std::string& message : messages)
        legend += (legend.size() == 7 ? " " : "; ") + message;
    // The colour sample covers columns 100 to 111, and the text starts at 116.
    for (std::int32_t bx = kLegendX; bx < kLegendX + 12; ++bx) {
        for (std::int32_t y = 6; y < 6 + kBandRows; ++y)
            surface.SetPixel(bx, y, kFailedBand);
    }
    surface.TextOut(kLegendX + 16, 2, legend);
}

}  // namespace

void DrawDiagram(const std::vector<TDiagramColumn>& columns, const std::string& name,
                 const std::string& separator, TSurface& surface, bool lyapunov) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    // The maxima of all columns are pooled, so that one z scale fits every column.
    std::vector<double> heights;
    for (const TDiagramColumn& column : columns)
        heights.insert(heights.end(), column.maxima.begin(), column.maxima.end());
    TChartPanel panel(surface, 0, 0, surface.Width(), kDiagramHeight, ValueRange(columns),
                      RangeOf(heights));
    // Drawn before the points, so that a maximum low in the panel is not hidden under a band.
    DrawFailures(columns, panel, surface);
    for (const TDiagramColumn& column : columns) {
        for (const double z : column.maxima)
            panel.Dot(column.value, z, clBlue);
    }
<<<<<<< HEAD
    // A single value or a single height still gets a range to sit in.
    if (!(valueHigh > valueLow)) {
        valueLow -= 1.0;
        valueHigh += 1.0;
    }
    if (!(zHigh > zLow)) {
        zLow -= 1.0;
        zHigh += 1.0;
    }

    const std::int32_t xFirst = kLeft + 4;
    const std::int32_t xLast = w - kRight - 4;
    const std::int32_t yFirst = h - kBottom - 4;  // z low
    const std::int32_t yLast = kTop + 4;          // z high
    DrawFailures(columns, valueLow, valueHigh, xFirst, xLast, h - kBottom, surface);
    for (const TDiagramColumn& column : columns) {
        const std::int32_t x = Place(column.value, valueLow, valueHigh, xFirst, xLast);
        for (const double z : column.maxima) {
            surface.SetPixel(x, Place(z, zLow, zHigh, yFirst, yLast), clBlue);
        }
    }

    surface.SetPenColor(clBlack);
    const std::int32_t axisY = h - kBottom;
    const std::int32_t axisX = kLeft;
    Segment(surface, axisX, axisY, w - 1, axisY);
    Segment(surface, w - 1, axisY, w - 11, axisY - 5);
    Segment(surface, w - 1, axisY, w - 11, axisY + 5);
    surface.TextOut(w - 16, axisY - 20, name);
    Segment(surface, axisX, h - 1, axisX, 0);
    Segment(surface, axisX, 0, axisX + 5, 10);
    Segment(surface, axisX, 0, axisX - 5, 10);
    surface.TextOut(axisX + 7, 0, "z");

    surface.TextOut(xFirst, axisY + 4, Label(valueLow, separator));
    const std::string high = Label(valueHigh, separator);
    surface.TextOut(xLast - 6 * static_cast<std::int32_t>(high.size()), axisY + 4, high);
    surface.TextOut(4, yFirst - 6, Label(zLow, separator));
    surface.TextOut(4, yLast - 6, Label(zHigh, separator));
=======
    panel.DrawAxes(name, "z", separator);
    if (lyapunov)
        DrawLyapunovPanel(columns, name, separator, surface);
>>>>>>> chaos
}
