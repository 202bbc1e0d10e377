// Draws the microchip icon.
#include "ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon MicrochipIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Pins first, so the body covers their inner ends.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    for (int pin = 0; pin < 8; ++pin) {
        const int at = 5 + pin * 3;
        painter.drawRect(at, 2, 2, 5);   // top
        painter.drawRect(at, 25, 2, 5);  // bottom
        painter.drawRect(2, at, 5, 2);   // left
        painter.drawRect(25, at, 5, 2);  // right
    }
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawRect(6, 6, 19, 19);
    // The notch marking pin 1, and a die in the middle.
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(8, 8, 3, 3);
    painter.setBrush(QColor(0x00, 0x80, 0x80));
    painter.drawRect(12, 12, 8, 8);
    painter.end();
    return QIcon(picture);
}
