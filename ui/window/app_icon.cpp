// The icon drawn from a run: the window's default run, made longer, and a
// stretch of its plot 3 drawn by TPhasePlot on a raster of the icon's size,
// without the axes.
#include "ui/window/app_icon.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <QPainter>
#include <QPixmap>

#include "core/decimal_separator.h"
#include "core/extremes.h"
#include "present/listing/listing.h"
#include "present/listing/null_listing.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"
#include "run/run_calculation.h"

namespace {

constexpr QRgb kRim = 0xFF909090;
constexpr QRgb kCurve = 0xFF008000;  // plot 3's own green

// What an icon shows of the window's default run: its curve from sample
// first to sample last, each of the plot's pixels drawn as a square of
// thickness pixels. Each stretch runs from one crossing of y = 0 to another
// and winds as often round the one wing as round the other: once each where
// more would run together at a few pixels, then twice and three times, and
// the attractor's fuller shape at the largest sizes.
struct TStretch {
    int upToSide;  // the largest icon that shows it
    std::int32_t first;
    std::int32_t last;
    int thickness;
};
constexpr TStretch kStretches[] = {
    {24, 1456, 1635, 1},  {64, 1456, 1815, 2},      {128, 1456, 2001, 1},
    {256, 1456, 4406, 1}, {1 << 30, 1456, 4406, 2},
};

const TStretch& StretchFor(int side) {
    const TStretch* stretch = std::begin(kStretches);
    while (side > stretch->upToSide)
        ++stretch;
    return *stretch;
}

// The stretch's curve of plot 3 on a raster of width x height pixels, drawn
// as the plot draws it and fitted to it: plot 3 puts z = 0 on its middle row
// and z's extreme on its border, so a raster of the height that puts z's
// smallest value height rows below its largest holds the curve in its top
// height rows, which are returned.
TRasterSurface DrawButterfly(const TStretch& stretch, std::int32_t width, std::int32_t height) {
    TRunTexts texts{std::to_string(stretch.last), "10", "28", "3", "0.007", "0.1", "0.1", "0.1"};
    TRasterSurface picture(width, height);
    TRunSupport support = HandingSamplesTo([&](const TRunResult& run) {
        const TSample* const X1 = run.X1;
        const TSample* const X2 = run.X2;
        const TSample* const X3 = run.X3;
        const std::int32_t first = stretch.first;
        const std::int32_t last = run.lastStep - first;
        TExtremes extremes{};
        FindExtremes(X1 + first, X2 + first, X3 + first, last, extremes);
        // On the attractor z stays well above 0.
        const double fill = extremes.maxX3 / (extremes.maxX3 - extremes.minX3);
        TRasterSurface plot(width, static_cast<std::int32_t>(2.0 * height * fill + 0.5));
        const TPlotRow& zOverY = kPlotRows[2];
        TPlot curves(zOverY, TPlotSamples{X1 + first, X2 + first, X3 + first, last, 0.007},
                     extremes, plot);
        for (int curve = 0; curve < curves.Curves(); ++curve) {
            for (std::int64_t piece = 0; piece < CurvePieces(last); ++piece)
                curves.DrawPiece(curve, piece, plot);
        }
        for (std::int32_t y = 0; y < std::min(height, plot.Height()); ++y) {
            for (std::int32_t x = 0; x < width; ++x)
                picture.SetPixel(x, y, plot.Pixel(x, y));
        }
    });
    support.detailedSettled = true;
    TNullListing listing;
    TRasterSurface unused(1, 1);
    TSurface* const surfaces[] = {&unused, &unused, &unused};
    RunCalculation(
        texts, [] { return false; }, TFixedSeparator("."), listing, surfaces, support);
    return picture;
}

}  // namespace

QImage ButterflyPicture(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A card with rounded corners and a one-pixel rim, the rim's line on
    // pixel centres so that it stays sharp.
    const double radius = std::max(2.0, size / 8.0);
    painter.setPen(QPen(QColor::fromRgba(kRim), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
    painter.end();

    // The curve inside the rim, a margin that grows with the size around it,
    // a quarter less high than wide, as the wings are.
    const TStretch& stretch = StretchFor(size);
    const int margin = 1 + size / 16;
    const int width = (size - 2 * margin) / stretch.thickness;
    const int height = width * 3 / 4;
    const int left = (size - width * stretch.thickness) / 2;
    const int top = (size - height * stretch.thickness) / 2;
    const TRasterSurface plot = DrawButterfly(stretch, width, height);
    for (int y = 0; y < height * stretch.thickness; ++y) {
        for (int x = 0; x < width * stretch.thickness; ++x) {
            if (plot.Pixel(x / stretch.thickness, y / stretch.thickness) != clWhite)
                picture.setPixel(left + x, top + y, kCurve);
        }
    }
    return picture;
}

QIcon ButterflyIcon() {
    QIcon icon;
    for (const int size : kAppIconSizes)
        icon.addPixmap(QPixmap::fromImage(ButterflyPicture(size)));
    return icon;
}
