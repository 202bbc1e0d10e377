// Draws the 18 x 18 button glyphs.
#include "ui/window/button_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Paints each icon in code on a transparent pixmap, so no image file is loaded. Every glyph
// function takes a fresh blank, draws in pixel coordinates that must stay within 0 to 18, and ends
// its painter before the icon takes the pixmap.
constexpr int kGlyphSize = 18;

QPixmap BlankGlyph() {
    QPixmap glyph(kGlyphSize, kGlyphSize);
    // A new pixmap's contents are undefined until it is filled.
    glyph.fill(Qt::transparent);
    return glyph;
}

}  // namespace

QIcon CheckMarkGlyph() {
    QPixmap glyph = BlankGlyph();
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x00), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 9);
    tick.lineTo(7, 14);
    tick.lineTo(15, 3);
    painter.drawPath(tick);
    painter.end();
    return QIcon(glyph);
}

QIcon OpenDoorGlyph() {
    QPixmap glyph = BlankGlyph();
    QPainter painter(&glyph);
    // The frame, the dark doorway, and the door swung open towards the viewer.
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawRect(4, 1, 10, 15);
    painter.setBrush(QColor(0xC0, 0x80, 0x40));
    const QPoint door[] = {{4, 1}, {10, 3}, {10, 17}, {4, 16}};
    painter.drawPolygon(door, 4);
    // Without a pen the handle fills exactly 1 x 2 pixels; an outline would widen it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xD0, 0x00));
    painter.drawRect(8, 9, 1, 2);
    painter.end();
    return QIcon(glyph);
}

QIcon QuestionMarkGlyph() {
    QPixmap glyph = BlankGlyph();
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x00, 0x00, 0x80), 2.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath hook;
    hook.moveTo(5, 6);
    // The arch peaks at y = 2.25, so the 2.5 wide stroke reaches up to y = 1.
    hook.cubicTo(5, 1, 13, 1, 13, 6);
    hook.cubicTo(13, 9, 9, 9, 9, 12);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    // The dot spans y 13.9 to 17.1, clear of the stroke's round end at 13.25.
    painter.drawEllipse(QPointF(9, 15.5), 1.6, 1.6);
    painter.end();
    return QIcon(glyph);
}
