// The window's surface: labels in the window's font and text colour on an
// opaque white box, clipped like every other drawing.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPoint>

#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"

namespace {

constexpr TColor kText = 0x800000;  // navy: blue 0x80, no red, no green

// A surface crossed by red lines on every row, so the label's box shows.
TQtSurface StripedSurface(int width, int height) {
    TQtSurface surface(width, height, WindowFont(), QColor(0, 0, 0x80));
    surface.SetPenColor(clRed);
    for (int y = 0; y < height; ++y) {
        surface.MoveTo(0, y);
        surface.LineTo(width, y);
    }
    return surface;
}

TEST(QtSurface, LabelsSitOnAnOpaqueWhiteBoxInTheTextColour) {
    TQtSurface surface = StripedSurface(80, 40);
    surface.TextOut(10, 5, "X1");
    const int width = QFontMetrics(WindowFont()).horizontalAdvance(QStringLiteral("X1"));
    const int height = QFontMetrics(WindowFont()).height();
    EXPECT_EQ(surface.PositionX(), 10 + width);
    EXPECT_EQ(surface.PositionY(), 5);
    int inked = 0;
    int wrong = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const TColor c = surface.Pixel(x, y);
            const bool inBox = x >= 10 && x < 10 + width && y >= 5 && y < 5 + height;
            // Outside the box the lines stay; inside only white and ink.
            const bool right = inBox ? c == clWhite || c == kText : c == clRed;
            wrong += right ? 0 : 1;
            inked += inBox && c == kText ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inked, 10);
}

TEST(QtSurface, LabelsAcrossTheBorderAreClipped) {
    TQtSurface surface = StripedSurface(20, 12);
    surface.TextOut(-5, -3, "X3");
    surface.TextOut(15, 8, "X2");
    for (const QPoint corner : {QPoint(0, 0), QPoint(19, 11)}) {
        SCOPED_TRACE(corner.x());
        const TColor c = surface.Pixel(corner.x(), corner.y());
        EXPECT_TRUE(c == clWhite || c == kText);
    }
    EXPECT_EQ(surface.Pixel(19, 0), clRed);
    EXPECT_EQ(surface.Pixels().size(), 20u * 12u);
}

TEST(QtSurface, AnEmptyLabelDrawsNothing) {
    TQtSurface surface = StripedSurface(20, 12);
    surface.TextOut(3, 3, "");
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(surface.Pixel(x, y), clRed);
        }
    }
    EXPECT_EQ(surface.PositionX(), 3);
}

}  // namespace
