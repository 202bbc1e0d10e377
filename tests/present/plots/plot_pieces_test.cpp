// Every plot of the table drawn in pieces, each curve on a layer of its own,
// the way the helper draws ahead of a run's end: the layers laid over the
// surface in curve order, then the axes, give the pixels of the plot drawn
// whole, where the pieces meet too. A failing point ends its curve on the
// layer where the whole plot ends it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"
#include "tests/present/present_fixtures.h"

namespace {

constexpr std::int32_t kLong = 100000;  // 7 pieces

TPlotSamples SamplesOf(const TTestTrajectory& t) {
    return {t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), t.h};
}

// Each curve piece by piece on its own layer, the layers over the surface in
// curve order, then the axes. The pieces go by piece, every curve's first
// piece first, as the helper draws them, or else curve by curve. A failure
// ends the layers where it comes, and what they hold so far goes over the
// surface before it goes on.
void DrawOnLayers(const TPlotRow& row, const TTestTrajectory& t, const TExtremes& e,
                  TRasterSurface& surface, bool byPiece = true) {
    TPlot plot(row, SamplesOf(t), e, surface);
    std::vector<TRasterSurface> layers;
    for (int curve = 0; curve < plot.Curves(); ++curve)
        layers.emplace_back(surface.Width(), surface.Height());
    const std::int64_t pieces = CurvePieces(t.LastStep());
    try {
        for (std::int64_t k = 0; k < pieces * plot.Curves(); ++k) {
            const auto curve = static_cast<int>(byPiece ? k % plot.Curves() : k / pieces);
            const std::int64_t piece = byPiece ? k / plot.Curves() : k % pieces;
            plot.DrawPiece(curve, piece, layers[static_cast<std::size_t>(curve)]);
        }
    } catch (...) {
        for (const TRasterSurface& layer : layers)
            surface.Overlay(layer);
        throw;
    }
    for (const TRasterSurface& layer : layers)
        surface.Overlay(layer);
    plot.DrawAxes(surface);
}

// Samples that stay put within each piece and jump to a new place at the
// start of the next: the only lines are the ones that join two pieces.
TTestTrajectory JumpingAtPieceStarts() {
    std::vector<double> x, y, z;
    for (std::int32_t i = 0; i <= kLong; ++i) {
        const std::int32_t piece = i == 0 ? -1 : (i - 1) / 16384;
        x.push_back(-15.0 + 4.0 * piece);
        y.push_back(piece % 2 == 0 ? -6.0 - piece : 7.0 + piece);
        z.push_back(piece % 3 == 0 ? 4.0 + piece : 20.0 - piece);
    }
    return MakeTrajectory(x, y, z, 0.007);
}

class PlotPieces : public testing::TestWithParam<std::size_t> {};

TEST_P(PlotPieces, OnLayersGiveTheWholePlot) {
    const TPlotRow& row = kPlotRows[GetParam()];
    ASSERT_EQ(CurvePieces(kLong), 7);
    const TTestTrajectory trajectories[] = {MakeSwingingTrajectory(kLong, 0.007),
                                            JumpingAtPieceStarts()};
    for (const TTestTrajectory& t : trajectories) {
        TRasterSurface whole(row.size.width, row.size.height);
        DrawPlot(row, SamplesOf(t), t.extremes, whole);
        TRasterSurface layered(row.size.width, row.size.height);
        DrawOnLayers(row, t, t.extremes, layered);
        EXPECT_EQ(layered.Pixels(), whole.Pixels()) << "jumping " << (&t != trajectories);
    }
}

// One sample of every variable beyond what its row can hold (the extremes
// claim a tiny range, so the scales are huge): the piece holding it is not
// decided in doubles, and its curve fails at that sample after drawing the
// points before it, as the whole plot does. (By piece, the later curves of a
// plot would have pieces before it on their layers: the helper drops its
// layers at a failing point.)
TEST_P(PlotPieces, AFailingPointEndsTheLayerWhereItEndsThePlot) {
    const TPlotRow& row = kPlotRows[GetParam()];
    for (const std::int32_t failing : {2, 54321, kLong}) {
        std::vector<double> big(kLong + 1, 1e-300);
        big[static_cast<std::size_t>(failing)] = 1.0;
        const TTestTrajectory t = MakeTrajectory(big, big, big, 0.007);
        TExtremes e = t.extremes;
        e.maxX1 = e.maxX2 = e.maxX3 = e.maxAll = 1e-300;

        TRasterSurface whole(row.size.width, row.size.height);
        EXPECT_THROW(DrawPlot(row, SamplesOf(t), e, whole), EInvalidOp) << "sample " << failing;
        TRasterSurface layered(row.size.width, row.size.height);
        EXPECT_THROW(DrawOnLayers(row, t, e, layered, false), EInvalidOp) << "sample " << failing;
        EXPECT_EQ(layered.Pixels(), whole.Pixels()) << "sample " << failing;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotPieces, testing::Range<std::size_t>(0, kPlotRows.size()),
                         [](const testing::TestParamInfo<std::size_t>& rowInfo) {
                             const std::string file = kPlotRows[rowInfo.param].plotsFile;
                             return file.substr(0, file.find('.'));
                         });

// A layer over a surface that only has the single operations: the same
// pixels as over a raster, clipped where the sizes differ.
TEST(Overlay, PixelByPixelOnAnySurfaceAndClipped) {
    TRasterSurface layer(5, 4);
    layer.SetPixel(0, 0, clBlue);
    layer.SetPixel(4, 3, clGreen);
    layer.SetPixel(2, 1, clBlack);

    TRasterSurface raster(5, 4);
    raster.SetPixel(2, 2, clRed);
    raster.SetPenColor(clRed);
    raster.MoveTo(7, 8);
    TRecordingSurface single(5, 4);
    single.SetPixel(2, 2, clRed);
    raster.Overlay(layer);
    single.TSurface::Overlay(layer);
    EXPECT_EQ(raster.Pixels(), single.Pixels());
    EXPECT_EQ(raster.Pixel(0, 0), clBlue);
    EXPECT_EQ(raster.Pixel(2, 2), clRed);  // white on the layer: kept
    EXPECT_EQ(raster.Pixel(2, 1), clBlack);
    EXPECT_EQ(raster.PenColor(), clRed);
    EXPECT_EQ(raster.PositionX(), 7);

    TRasterSurface narrow(3, 2);
    narrow.Overlay(layer);
    EXPECT_EQ(narrow.Pixel(0, 0), clBlue);
    EXPECT_EQ(narrow.Pixel(2, 1), clBlack);
}

}  // namespace
