// A phase plot drawn in pieces, part on its surface in order and part on a
// layer from the back, the way two threads share it: laid over the surface
// before the axes, the layer gives the pixels of the plot drawn whole, for
// every place the two parts meet. A piece the doubles cannot decide stays off
// the layer, and the surface's own part then fails where the whole plot does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "present/plots.h"
#include "present/raster_surface.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr std::int32_t kLong = 100000;  // 7 pieces

struct TPlotCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    TPhasePlot::TVertical vertical;
    TSurfaceSize size;
};

const TPlotCase kPlots[] = {
    {"x1_over_x2", TPhasePlot::TVertical::kX1, kXyPlotSize},
    {"x3_over_x2", TPhasePlot::TVertical::kX3, kZyPlotSize},
};

// The plot drawn whole, as DrawXyPlot or DrawZyPlot draws it.
void DrawWhole(const TPlotCase& plot, const TTestTrajectory& t, const TExtremes& e,
               TSurface& surface) {
    if (plot.vertical == TPhasePlot::TVertical::kX1)
        DrawXyPlot(t.X1.data(), t.X2.data(), t.LastStep(), e, surface);
    else
        DrawZyPlot(t.X2.data(), t.X3.data(), t.LastStep(), e, surface);
}

// Pieces 0 to split - 1 on the surface in order; the rest from the last one
// down on a layer, until one will not go there; those left on the surface
// in order; then the layer over it and the axes.
void DrawShared(const TPlotCase& plot, const TTestTrajectory& t, const TExtremes& e,
                std::int64_t split, TRasterSurface& surface) {
    TPhasePlot front(plot.vertical, t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), e,
                     surface);
    TPhasePlot back(plot.vertical, t.X1.data(), t.X2.data(), t.X3.data(), t.LastStep(), e, surface);
    TRasterSurface layer(surface.Width(), surface.Height());
    const std::int64_t pieces = CurvePieces(t.LastStep());
    std::int64_t backFrom = pieces;
    while (backFrom > split && back.DrawPieceOnLayer(backFrom - 1, layer))
        --backFrom;
    for (std::int64_t piece = 0; piece < backFrom; ++piece)
        front.DrawPiece(piece, surface);
    surface.Overlay(layer);
    front.DrawAxes(surface);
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

class PhasePieces : public testing::TestWithParam<TPlotCase> {};

TEST_P(PhasePieces, AnySplitGivesTheWholePlot) {
    const TPlotCase& plot = GetParam();
    ASSERT_EQ(CurvePieces(kLong), 7);
    const TTestTrajectory trajectories[] = {MakeSwingingTrajectory(kLong, 0.007),
                                            JumpingAtPieceStarts()};
    for (const TTestTrajectory& t : trajectories) {
        TRasterSurface whole(plot.size.width, plot.size.height);
        DrawWhole(plot, t, t.extremes, whole);
        for (const std::int64_t split : {0, 1, 4, 6, 7}) {
            TRasterSurface shared(plot.size.width, plot.size.height);
            DrawShared(plot, t, t.extremes, split, shared);
            EXPECT_EQ(shared.Pixels(), whole.Pixels())
                << "split " << split << ", jumping " << (&t != trajectories);
        }
    }
}

// One sample of X1 or X3 beyond what its row can hold (the extremes claim a
// tiny range, so the scale is huge): the piece holding it is not decided in
// doubles, stays off the layer, and the front fails at that sample after
// drawing the points before it, as the whole plot does.
TEST_P(PhasePieces, AFailingPointStaysOffTheLayer) {
    const TPlotCase& plot = GetParam();
    for (const std::int32_t failing : {2, 54321, kLong}) {
        std::vector<double> small(kLong + 1, 1e-300);
        std::vector<double> big = small;
        big[static_cast<std::size_t>(failing)] = 1.0;
        const bool x1 = plot.vertical == TPhasePlot::TVertical::kX1;
        const TTestTrajectory t = MakeTrajectory(x1 ? big : small, small, x1 ? small : big, 0.007);
        TExtremes e = t.extremes;
        (x1 ? e.maxX1 : e.maxX3) = 1e-300;

        TRasterSurface whole(plot.size.width, plot.size.height);
        EXPECT_THROW(DrawWhole(plot, t, e, whole), EInvalidOp) << "sample " << failing;
        TRasterSurface shared(plot.size.width, plot.size.height);
        EXPECT_THROW(DrawShared(plot, t, e, 0, shared), EInvalidOp) << "sample " << failing;
        EXPECT_EQ(shared.Pixels(), whole.Pixels()) << "sample " << failing;

        TPhasePlot plotOf(plot.vertical, t.X1.data(), t.X2.data(), t.X3.data(), kLong, e, shared);
        TRasterSurface layer(plot.size.width, plot.size.height);
        // Pieces hold 16384 points each from P(1) on.
        EXPECT_FALSE(plotOf.DrawPieceOnLayer((failing - 1) / 16384, layer)) << "sample " << failing;
        EXPECT_TRUE(AllWhite(layer)) << "sample " << failing;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PhasePieces, testing::ValuesIn(kPlots), vitrell_test::TRowName());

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
