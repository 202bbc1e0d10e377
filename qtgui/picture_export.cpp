// WritePicture: the raster through Qt's PNG writer, the vectors through
// QSvgGenerator and QPdfWriter, whose one unit is made one pixel of the
// picture.
#include "qtgui/picture_export.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include "core/exceptions.h"
#include "qtgui/painter_surface.h"
#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"

namespace {

[[noreturn]] void FailToWrite(const QString& reason) {
    throw EPlotExportError(
        QStringLiteral("Cannot write the picture: %1").arg(reason).toUtf8().toStdString());
}

QColor TextColor() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

void DrawVectors(QPaintDevice& device, std::int32_t width, std::int32_t height,
                 const std::function<void(TSurface&)>& draw) {
    QPainter painter;
    if (!painter.begin(&device))
        FailToWrite(QStringLiteral("the vector device did not open"));
    {
        TPainterSurface surface(painter, width, height, WindowFont(), TextColor());
        Blank(surface);
        draw(surface);
        surface.Finish();
    }
    if (!painter.end())
        FailToWrite(QStringLiteral("the vector device did not close"));
}

}  // namespace

void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                  const std::function<void(TSurface&)>& draw, QIODevice& out) {
    if (!PictureSizeFits(width, height)) {
        throw EPlotExportError(QStringLiteral("The picture's size %1x%2 is beyond %3x%3 pixels")
                                   .arg(width)
                                   .arg(height)
                                   .arg(kMaxPictureSide)
                                   .toStdString());
    }
    switch (format) {
        case TPictureFormat::kPng: {
            TQtSurface surface(width, height, WindowFont(), TextColor());
            draw(surface);
            const QImage picture = surface.Picture();
            if (picture.isNull())
                throw EOutOfMemory();
            QImageWriter writer(&out, "png");
            if (!writer.write(picture))
                FailToWrite(writer.errorString());
            return;
        }
        case TPictureFormat::kSvg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&out);
            svg.setSize(QSize(width, height));
            svg.setViewBox(QRect(0, 0, width, height));
            svg.setTitle(QStringLiteral("Vitrell"));
            DrawVectors(svg, width, height, draw);
            return;
        }
        case TPictureFormat::kPdf: {
            QPdfWriter pdf(&out);
            pdf.setCreator(QStringLiteral("Vitrell"));
            // 72 units an inch: one unit is one point of the page and one
            // pixel of the picture.
            pdf.setResolution(72);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            DrawVectors(pdf, width, height, draw);
            return;
        }
    }
}
