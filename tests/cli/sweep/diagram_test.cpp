// The diagram's points: the smallest and largest value and height land on the
// corners of the plotting area, every maximum gets its own pixel, a failed
// value draws none but a band above the axis, with a legend naming why, and
// the axes are black across the surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "cli/sweep/diagram.h"
#include "present/raster/raster_surface.h"
#include "tests/support/run_fixtures.h"

namespace {

std::vector<std::pair<std::int32_t, std::int32_t>> PixelsOf(const TRasterSurface& surface,
                                                            TColor color,
                                                            std::int32_t fromRow = 0) {
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    for (std::int32_t y = fromRow; y < surface.Height(); ++y) {
        for (std::int32_t x = 0; x < surface.Width(); ++x) {
            if (surface.Pixel(x, y) == color)
                found.emplace_back(x, y);
        }
    }
    return found;
}

std::vector<std::pair<std::int32_t, std::int32_t>> BluePixels(const TRasterSurface& surface) {
    return PixelsOf(surface, clBlue);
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

// The fault: where values failed (overflow from r = 115 at h = 0.007) the
// diagram just went blank, with nothing saying why.
TEST(Diagram, FailedValuesGetABandAboveTheAxisAndALegend) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    std::vector<TDiagramColumn> columns;
    for (int i = 0; i <= 10; ++i) {
        TDiagramColumn column{20.0 + i, std::to_string(20 + i), {30.0 + i}};
        if (i >= 8) {
            column.maxima.clear();
            column.failure =
                i == 10 ? "Invalid floating point operation." : "Floating point overflow.";
        }
        columns.push_back(column);
    }
    DrawDiagram(columns, "r", ".", surface);
    const TColor band = 0xC0C0FF;
    const std::int32_t above = kDiagramHeight - 24 - 3;  // a row of the band
    // Values on columns 64 to 772, 70.8 apart, each with 35 columns on
    // either side: 28 on 630, 29 on 701, 30 on 772 failed.
    for (const std::int32_t x : {595, 630, 666, 700, 772, 776}) {
        EXPECT_EQ(surface.Pixel(x, above), band) << x;
    }
    for (const std::int32_t x : {64, 300, 560, 594}) {
        EXPECT_NE(surface.Pixel(x, above), band) << x;
    }
    // The legend's sample of the band, top left of the plotting area.
    EXPECT_EQ(surface.Pixel(105, 9), band);

    vitrell_test::TRecordingSurface recorded("diagram", nullptr, kDiagramWidth, kDiagramHeight);
    DrawDiagram(columns, "r", ".", recorded);
    EXPECT_NE(std::find(recorded.calls.begin(), recorded.calls.end(),
                        "TextOut(116,2,failed: Floating point overflow.; Invalid floating point "
                        "operation.)"),
              recorded.calls.end());
}

TEST(Diagram, NoFailureNoBandNorLegend) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    DrawDiagram({{20.0, "20", {30.0}}, {30.0, "30", {31.0}}}, "r", ".", surface);
    EXPECT_EQ(std::count(surface.Pixels().begin(), surface.Pixels().end(), TColor{0xC0C0FF}), 0);
}

TEST(Diagram, NoValuesGiveAxesOnly) {
    TRasterSurface surface(kDiagramWidth, kDiagramHeight);
    DrawDiagram({}, "q", ",", surface);
    EXPECT_TRUE(BluePixels(surface).empty());
    EXPECT_EQ(surface.Pixel(300, kDiagramHeight - 24), clBlack);
}

// The lambda1 panel below: values across as above, lambda1 from -1 to 0.5 on
// rows 772 up to 528, the zero line red across at row 609, a failed value
// breaking the line of lambda1.
TEST(Diagram, Lambda1PanelBelowWithTheZeroLine) {
    TRasterSurface surface(kDiagramWidth, DiagramHeight(true));
    const std::vector<TDiagramColumn> columns = {
        {20.0, "20", {30.0}, "", 0.5},
        {25.0, "25", {}, "Floating point overflow.", std::nullopt},
        {30.0, "30", {40.0, 35.0}, "", -1.0},
    };
    DrawDiagram(columns, "r", ".", surface, true);
    // The maxima as without the panel, then lambda1's two points.
    const std::vector<std::pair<std::int32_t, std::int32_t>> want = {
        {772, 28}, {772, 250}, {64, 472}, {64, 528}, {772, 772}};
    EXPECT_EQ(BluePixels(surface), want);
    const auto red = PixelsOf(surface, clRed);
    ASSERT_EQ(red.size(), 772U - 64U + 1U);
    EXPECT_EQ(red.front(), std::make_pair(64, 609));
    EXPECT_EQ(red.back(), std::make_pair(772, 609));
    EXPECT_EQ(surface.Pixel(300, DiagramHeight(true) - 24), clBlack);  // its value axis
    EXPECT_EQ(surface.Pixel(60, 700), clBlack);                        // its lambda1 axis

    // Without the failure the two are joined.
    TRasterSurface joined(kDiagramWidth, DiagramHeight(true));
    DrawDiagram({columns[0], columns[2]}, "r", ".", joined, true);
    EXPECT_GT(PixelsOf(joined, clBlue, kDiagramHeight).size(), 700U);
}

}  // namespace
