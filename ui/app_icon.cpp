// Draws the microchip icon from its list of shapes, as pixels or as SVG.
#include "ui/app_icon.h"

#include <vector>

#include <QPainter>
#include <QPixmap>

namespace {

// The picture is laid out on a 32 x 32 grid. Every edge sits on an even unit
// but the notch's, so the picture is sharp at 16 pixels and at every multiple
// of 16; that is why there are three pins a side: three pins of four units
// with gaps of two are the only row that is both centred and on even units.
constexpr int kGrid = 32;

struct TIconShape {
    bool ellipse;  // false: a rectangle
    int x, y, width, height;
    QRgb colour;
};

constexpr QRgb kPin = 0xFFC0C0C0;
constexpr QRgb kRim = 0xFF606060;
constexpr QRgb kBody = 0xFF202020;
constexpr QRgb kNotch = 0xFF909090;
constexpr QRgb kDie = 0xFF008080;

std::vector<TIconShape> MicrochipShapes() {
    std::vector<TIconShape> shapes;
    // Pins first, so the body covers their inner ends.
    for (const int at : {8, 14, 20}) {
        shapes.push_back({false, at, 2, 4, 6, kPin});   // top
        shapes.push_back({false, at, 24, 4, 6, kPin});  // bottom
        shapes.push_back({false, 2, at, 6, 4, kPin});   // left
        shapes.push_back({false, 24, at, 6, 4, kPin});  // right
    }
    shapes.push_back({false, 6, 6, 20, 20, kRim});
    shapes.push_back({false, 8, 8, 16, 16, kBody});
    shapes.push_back({true, 9, 9, 3, 3, kNotch});
    shapes.push_back({false, 12, 12, 8, 8, kDie});
    return shapes;
}

}  // namespace

QImage MicrochipPicture(int size) {
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(static_cast<double>(size) / kGrid, static_cast<double>(size) / kGrid);
    for (const TIconShape& shape : MicrochipShapes()) {
        painter.setBrush(QColor::fromRgba(shape.colour));
        const QRectF area(shape.x, shape.y, shape.width, shape.height);
        if (shape.ellipse) {
            painter.drawEllipse(area);
        } else {
            painter.drawRect(area);
        }
    }
    painter.end();
    return picture;
}

QString MicrochipSvg() {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n")
                      .arg(kGrid);
    for (const TIconShape& shape : MicrochipShapes()) {
        const QString fill = QColor::fromRgba(shape.colour).name();
        if (shape.ellipse) {
            // A circle or ellipse by its centre and radii, in half units.
            svg +=
                QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\"/>\n")
                    .arg(shape.x + shape.width / 2.0)
                    .arg(shape.y + shape.height / 2.0)
                    .arg(shape.width / 2.0)
                    .arg(shape.height / 2.0)
                    .arg(fill);
        } else {
            svg += QStringLiteral(
                       "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(shape.x)
                       .arg(shape.y)
                       .arg(shape.width)
                       .arg(shape.height)
                       .arg(fill);
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QIcon MicrochipIcon() {
    QIcon icon;
    for (const int size : kMicrochipIconSizes) {
        icon.addPixmap(QPixmap::fromImage(MicrochipPicture(size)));
    }
    return icon;
}
