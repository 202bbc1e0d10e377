// The bifurcation diagram of a sweep: for each value, the local maxima of z
// over the second half of its run as points, the value across and z up, with
// axes, arrow heads and labels drawn as the window's plots draw theirs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "present/surface.h"

inline constexpr std::int32_t kDiagramWidth = 800;
inline constexpr std::int32_t kDiagramHeight = 500;

struct TDiagramColumn {
    double value;
    std::string text;            // the value as the sweep wrote it
    std::vector<double> maxima;  // none for a failed run
    std::string failure = {};    // as the error box words it; empty for a run that ran
};

// Draws on a white surface of any size; name labels the horizontal axis,
// separator writes the range labels' numbers. Failed values get a light red
// band above the value axis and a legend with their messages.
void DrawDiagram(const std::vector<TDiagramColumn>& columns, const std::string& name,
                 const std::string& separator, TSurface& surface);
