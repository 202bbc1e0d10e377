// The bifurcation diagram of a sweep: for each value, the local maxima of z
// over the second half of its run as points, the value across and z up, with
// axes, arrow heads and labels drawn as the window's plots draw theirs; with
// the Lyapunov exponents, a second panel below it holds lambda1 against the
// same values, with the zero line that parts chaos from order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "present/raster/surface.h"

inline constexpr std::int32_t kDiagramWidth = 800;
inline constexpr std::int32_t kDiagramHeight = 500;
inline constexpr std::int32_t kLyapunovPanelHeight = 300;

// The surface's height for a diagram with or without its lambda1 panel.
inline std::int32_t DiagramHeight(bool lyapunov) {
    return lyapunov ? kDiagramHeight + kLyapunovPanelHeight : kDiagramHeight;
}

struct TDiagramColumn {
    double value;
    std::string text;            // the value as the sweep wrote it
    std::vector<double> maxima;  // none for a failed run
    std::string failure = {};    // as the error box words it; empty for a run that ran
    // None for a failed run or without the exponents.
    std::optional<double> lambda1 = std::nullopt;
};

// Draws on a white surface of any width and DiagramHeight(lyapunov) high;
// name labels the value axis, separator writes the range labels' numbers.
// Failed values get a light red band above the value axis and a legend with
// their messages. The lambda1 panel joins the values that have one in a
// line, broken where a run failed.
void DrawDiagram(const std::vector<TDiagramColumn>& columns, const std::string& name,
                 const std::string& separator, TSurface& surface, bool lyapunov = false);
