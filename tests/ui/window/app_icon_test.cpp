// The application's icon: the attractor's two wings drawn by the plots' own
// code, sharp at every installed size, and all of those sizes in the
// window's icon.
#include <gtest/gtest.h>

#include <QImage>

#include "ui/window/app_icon.h"

namespace {

constexpr QRgb kGreen = 0xFF008000;

// The fault: the icon was a microchip, which says nothing about the program.
// Now each size shows a curve in plot 3's green, sharp (every pixel inside
// the rim white or that green, never a blend) and with a wing on each side.
TEST(AppIcon, ShowsTheTwoWingsSharpAtEverySize) {
    for (const int size : kAppIconSizes) {
        SCOPED_TRACE(size);
        const QImage picture = ButterflyPicture(size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);  // rounded corners
        int left = 0;
        int right = 0;
        int blends = 0;
        const int inside = 1 + size / 16;
        for (int y = inside; y < size - inside; ++y) {
            for (int x = inside; x < size - inside; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel == kGreen) {
                    ++(x < size / 2 ? left : right);
                } else if (pixel != 0xFFFFFFFF) {
                    ++blends;
                }
            }
        }
        EXPECT_EQ(blends, 0);
        // Neither wing a stray pixel, and the card mostly white.
        EXPECT_GT(left, size / 2);
        EXPECT_GT(right, size / 2);
        EXPECT_LT(left + right, size * size / 2);
    }
}

TEST(AppIcon, IsTheSamePictureEveryTime) {
    EXPECT_EQ(ButterflyPicture(48), ButterflyPicture(48));
}

TEST(AppIcon, TheWindowIconHoldsEveryInstalledSize) {
    const QIcon icon = ButterflyIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : kAppIconSizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              ButterflyPicture(32).convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
