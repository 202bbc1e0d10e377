// The diagram's panels share one value range across, so a value's maxima and
// its lambda1 stand in the same pixel column.
#include "cli/diagram.h"

#include <algorithm>

#include "cli/chart_panel.h"

namespace {

TChartRange ValueRange(const std::vector<TDiagramColumn>& columns) {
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
    TChartPanel panel(surface, 0, kDiagramHeight, surface.Width(), kLyapunovPanelHeight,
                      ValueRange(columns), RangeOf(lambdas));
    panel.LineAcross(0.0, clRed);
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
        surface.SetPixel(x, y, clBlue);
        joined = true;
    }
    panel.DrawAxes(name, "λ1", separator);
}

}  // namespace

void DrawDiagram(const std::vector<TDiagramColumn>& columns, const std::string& name,
                 const std::string& separator, TSurface& surface, bool lyapunov) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
    std::vector<double> heights;
    for (const TDiagramColumn& column : columns)
        heights.insert(heights.end(), column.maxima.begin(), column.maxima.end());
    TChartPanel panel(surface, 0, 0, surface.Width(), kDiagramHeight, ValueRange(columns),
                      RangeOf(heights));
    for (const TDiagramColumn& column : columns) {
        for (const double z : column.maxima)
            panel.Dot(column.value, z, clBlue);
    }
    panel.DrawAxes(name, "z", separator);
    if (lyapunov)
        DrawLyapunovPanel(columns, name, separator, surface);
}
