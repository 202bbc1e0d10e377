// The icon's SVG, which the package installs as the scalable icon, against the
// pixels the window shows: read back and painted, it must give the same
// picture, so the desktop's menu and the window show one chip.
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>

#include "ui/app_icon.h"

namespace {

// Paints the SVG's rectangles and ellipses on a size x size square, scaled
// from its view box; fails the test on anything else in it.
QImage PaintSvg(const QString& svg, int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        const auto number = [&](const char* name) {
            return a.value(QLatin1String(name)).toDouble();
        };
        if (reader.name() == QLatin1String("svg")) {
            const QStringList box = a.value(QLatin1String("viewBox")).toString().split(' ');
            EXPECT_EQ(box.size(), 4);
            painter.scale(size / box.value(2).toDouble(), size / box.value(3).toDouble());
            continue;
        }
        painter.setBrush(QColor(a.value(QLatin1String("fill")).toString()));
        if (reader.name() == QLatin1String("rect")) {
            painter.drawRect(QRectF(number("x"), number("y"), number("width"), number("height")));
        } else if (reader.name() == QLatin1String("ellipse")) {
            painter.drawEllipse(QPointF(number("cx"), number("cy")), number("rx"), number("ry"));
        } else {
            ADD_FAILURE() << "unexpected element " << reader.name().toString().toStdString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return picture;
}

// The first pixel where the two pictures differ, as text; empty if none does.
std::string FirstDifference(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) {
        return "the sizes differ";
    }
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (got.pixel(x, y) != want.pixel(x, y)) {
                return QStringLiteral("pixel (%1, %2): #%3 against #%4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(want.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .toStdString();
            }
        }
    }
    return {};
}

TEST(AppIcon, TheSvgShowsThePicturesOfEverySize) {
    const QString svg = MicrochipSvg();
    for (const int size : kMicrochipIconSizes) {
        SCOPED_TRACE(size);
        const QImage picture = MicrochipPicture(size);
        ASSERT_EQ(picture.size(), QSize(size, size));
        EXPECT_EQ(FirstDifference(PaintSvg(svg, size), picture), "");
    }
}

TEST(AppIcon, TheWindowIconHoldsEveryInstalledSize) {
    const QList<QSize> sizes = MicrochipIcon().availableSizes();
    for (const int size : kMicrochipIconSizes) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    // The picture at 32 px, the size the window's frame asks for: a clear
    // edge, the dark body round a teal die, and pins on every side.
    const QImage picture = MicrochipIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(picture.pixelColor(9, 22), QColor(0x20, 0x20, 0x20));
    for (const QPoint pin : {QPoint(9, 3), QPoint(9, 28), QPoint(3, 9), QPoint(28, 9)}) {
        EXPECT_EQ(picture.pixelColor(pin), QColor(0xC0, 0xC0, 0xC0)) << pin.x() << "," << pin.y();
    }
}

}  // namespace
