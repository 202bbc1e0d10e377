// The diagram's points: the smallest and largest value and height land on the
// corners of the plotting area, every maximum gets its own pixel, a failed
// value draws none, and the axes are black across the surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/diagram.h"
#include "present/raster_surface.h"

namespace {

std::vector<std::pair<std::int32_t, std::int32_t>> BluePixels(const TRasterSurface& surface) {
    std::vector<std::pair<std::int32_t, std::int32_t>> blue;
    for (std::int32_t y = 0; y < surface.Height(); ++y) {
        for (std::int32_t x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == clBlue)
                blue.emplace_back(x, y);
        }
    }
    return blue;
}

TEST(Diagram, RangesSpanThePlottingArea) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    const std::vector<TDiagramColumn> columns = {
        {20.0, "20", {30.0}},
        {25.0, "25", {}},  // a failed run
        {30.0, "30", {40.0, 35.0}},
    };
    DrawDiagram(columns, "r", ".", surface);
    // Values 20 to 30 on columns 64 to 772, heights 30 to 40 on rows 472 up to 28.
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {
        {772, 28}, {772, 250}, {64, 472}};
    EXPECT_EQ(BluePixels(surface), want);
    EXPECT_EQ(surface.Pixel(300, kDiagramHeight - 24), clBlack);  // the value axis
    EXPECT_EQ(surface.Pixel(60, 300), clBlack);                   // the z axis
}

TEST(Diagram, ASingleValueAndHeightSitInTheMiddle) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    DrawDiagram({{28.0, "28", {24.5}}}, "r", ".", surface);
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {{418, 250}};
    EXPECT_EQ(BluePixels(surface), want);
}

TEST(Diagram, NoValuesGiveAxesOnly) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    DrawDiagram({}, "q", ",", surface);
    EXPECT_TRUE(BluePixels(surface).empty());
    EXPECT_EQ(surface.Pixel(300, kDiagramHeight - 24), clBlack);
}

}  // namespace
