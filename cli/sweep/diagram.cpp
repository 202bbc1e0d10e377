// The diagram's panels share one value range across, so a value's maxima and
// its lambda1 stand in the same pixel column.
#include "cli/sweep/diagram.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cli/sweep/chart_panel.h"

namespace {

// Only the first and last columns are read, so the columns must come in sweep order, rising or
// falling. Both panels pass the same columns here, and that is what lines up their pixel columns.
TChartRange ValueRange(const std::vector<TDiagramColumn>& columns) {
    if (columns.empty())
        return RangeOf({});
    return RangeOf({columns.front().value, columns.back().value});
}

// Goes over the columns twice: first to gather the lambda1 values that set the vertical range,
// then to draw them, since a pixel row is known only once the range is.
void DrawLyapunovPanel(const std::vector<TDiagramColumn>& columns, const std::string& name,
                       const std::string& separator, TSurface& surface) {
    // The zero line always shows.
    std::vector<double> lambdas = {0.0};
    for (const TDiagramColumn& column : columns) {
        if (column.lambda1)
            lambdas.push_back(*column.lambda1);
    }
    TChartPanel panel(surface, 0, kDiagramHeight, surface.Width(), kLyapunovPanelHeight,
                      ValueRange(columns), RangeOf(lambdas));
    panel.LineAcross(0.0, clRed);
    // True while the pen stands on the previous column's point. A column without lambda1 clears
    // it, so the next point starts with MoveTo and no line crosses the gap.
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
        // A value with gaps on both sides gets a MoveTo and no LineTo, so this pixel is what makes
        // it visible.
        surface.SetPixel(x, y, clBlue);
        joined = true;
    }
    panel.DrawAxes(name, "λ1", separator);
}

constexpr TColor kFailedBand = 0xC0C0FF;  // light red
constexpr std::int32_t kBandRows = 7;
constexpr std::int32_t kLegendX = 100;

// Each failed value's share of the value axis, on the rows just above it,
// and one legend line naming the messages in the order met.
void DrawFailures(const std::vector<TDiagramColumn>& columns, const TChartPanel& panel,
                  TSurface& surface) {
    if (columns.empty())
        return;
    // One less than the columns, but at least 1, so that a single column does not divide by zero
    // below.
    const std::int32_t gaps =
        std::max<std::int32_t>(static_cast<std::int32_t>(columns.size()) - 1, 1);
    // The absolute value, because a falling sweep has its last value left of its first.
    const std::int32_t span =
        std::abs(panel.X(columns.back().value) - panel.X(columns.front().value));
    // Half the distance between neighbours, taken as evenly spaced: 5 columns over 400 pixels give
    // 400 / (2 * 4) = 50, so adjacent failures meet in one unbroken band. In a dense sweep the
    // quotient reaches 0, and the minimum of 1 keeps a band 3 pixels wide.
    const std::int32_t half = std::max<std::int32_t>(span / (2 * gaps), 1);
    const std::int32_t axisY = panel.AxisRow();
    std::vector<std::string> messages;
    for (const TDiagramColumn& column : columns) {
        if (column.failure.empty())
            continue;
        const std::int32_t x = panel.X(column.value);
        for (std::int32_t bx = x - half; bx <= x + half; ++bx) {
            for (std::int32_t y = axisY - kBandRows; y < axisY; ++y)
                surface.SetPixel(bx, y, kFailedBand);
        }
        if (std::find(messages.begin(), messages.end(), column.failure) == messages.end())
            messages.push_back(column.failure);
    }
    if (messages.empty())
        return;
    std::string legend = "failed:";
    // 7 is the length of "failed:", so the first message follows a space and later ones a
    // semicolon: "failed: A; B". Changing that word means changing the number.
    for (const std::string& message : messages)
        legend += (legend.size() == 7 ? " " : "; ") + message;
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
    // The maxima of all columns together set one z range; a failed run adds none.
    std::vector<double> heights;
    for (const TDiagramColumn& column : columns)
        heights.insert(heights.end(), column.maxima.begin(), column.maxima.end());
    TChartPanel panel(surface, 0, 0, surface.Width(), kDiagramHeight, ValueRange(columns),
                      RangeOf(heights));
    // The bands go first, so that points and axes drawn afterwards lie over them.
    DrawFailures(columns, panel, surface);
    for (const TDiagramColumn& column : columns) {
        for (const double z : column.maxima)
            panel.Dot(column.value, z, clBlue);
    }
    panel.DrawAxes(name, "z", separator);
    if (lyapunov)
        DrawLyapunovPanel(columns, name, separator, surface);
}
