// Text measuring and drawing for the window's plot surfaces.
#include "qtgui/qt_surface.h"

#include <limits>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "qtgui/utf8_text.h"

namespace {

// Qt's 0xAARRGGBB to TColor's 0x00BBGGRR.
TColor ToColor(QRgb rgb) {
    return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qBlue(rgb)) << 16;
}

}  // namespace

TQtSurface::TQtSurface(std::int32_t width, std::int32_t height, const QFont& font,
                       const QColor& textColor)
    : TRasterSurface(width, height), font_(font), textColor_(textColor) {
    // Whole pixels in the text colour, as the labels of a bitmap canvas are,
    // and the same picture on every screen.
    font_.setStyleStrategy(QFont::NoAntialias);
}

TQtSurface::TTextBox TQtSurface::MeasureText(std::string_view text) const {
    const QFontMetrics metrics(font_);
    return TTextBox{metrics.horizontalAdvance(FromUtf8(text)), metrics.height()};
}

void TQtSurface::DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) {
    const TTextBox box = MeasureText(text);
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    QImage glyphs(box.width, box.height, QImage::Format_RGB32);
    glyphs.fill(Qt::white);
    {
        QPainter painter(&glyphs);
        painter.setFont(font_);
        painter.setPen(textColor_);
        painter.drawText(0, QFontMetrics(font_).ascent(), FromUtf8(text));
    }
    for (int row = 0; row < box.height; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(row));
        for (int column = 0; column < box.width; ++column) {
            PutPixel(x + column, y + row, ToColor(line[column]));
        }
    }
}

void TQtSurface::PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) {
    if (pieceHook_)
        pieceHook_(static_cast<std::int64_t>(points.size()));
    TRasterSurface::PolylineTo(points, color, hint);
}

QImage TQtSurface::Picture() const {
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    const TColor* pixel = Pixels().data();
    // TColor keeps red in the low byte and blue in the third: in memory, on a
    // little-endian machine, the bytes of Qt's RGBX format, which Qt converts
    // in bulk.
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN && w > 0 && w <= std::numeric_limits<int>::max() / 4) {
        const QImage view(reinterpret_cast<const uchar*>(pixel), w, h, 4 * w,
                          QImage::Format_RGBX8888);
        // Qt reports an image it could not allocate as null rather than throwing.
        return view.convertToFormat(QImage::Format_RGB32);
    }
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    for (std::int32_t row = 0; row < h; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (std::int32_t column = 0; column < w; ++column, ++pixel) {
            line[column] =
                qRgb(static_cast<int>(*pixel & 0xFF), static_cast<int>(*pixel >> 8 & 0xFF),
                     static_cast<int>(*pixel >> 16 & 0xFF));
        }
    }
    return image;
}
