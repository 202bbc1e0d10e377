// The sizes of the window's three plots: the command line draws on surfaces
// of the same sizes, so its pictures are the window's.
#pragma once

#include <cstdint>

struct TPlotSize {
    std::int32_t width;
    std::int32_t height;
};

inline constexpr TPlotSize kTimePlotSize{345, 249};  // iimg
inline constexpr TPlotSize kXyPlotSize{618, 337};    // iimg2
inline constexpr TPlotSize kZyPlotSize{617, 337};    // iimg3
