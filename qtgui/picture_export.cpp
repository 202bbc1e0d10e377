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
#include "qtgui/picture_budget.h"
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

// The drawing's pieces: progress told, and for vectors the room asked for
// what the open polyline will take once painted. Its points reach Qt's
// buffers all at once as it closes (a curve of one colour closes at the
// end), so the room is asked for the whole of them each time, not only for
// those added since: an ask for each increment passed where the room for
// them had never been taken, and at 3 * 10^7 steps in a 2 GiB group the
// kernel killed the program as the curve closed.
class TPieces {
public:
    explicit TPieces(const TPictureSupport& support) : support_(support) {}
    void Drawn(std::int64_t points) {
        reach_.points += points;
        if (support_.progress)
            support_.progress(reach_);
    }
    // all: whatever the count since the last ask, as the drawing ends.
    void Charge(std::int64_t pending, std::uint64_t bytesPerPoint, bool all = false) {
        if (pending <= 0 || (!all && pending - asked_ < kChargeEveryPoints))
            return;
        ChargePicture(support_, static_cast<std::uint64_t>(pending) * bytesPerPoint);
        asked_ = pending;
    }
    void Painted() { asked_ = 0; }
    TPictureReach& Reach() { return reach_; }

private:
    // Points merged between two asks.
    static constexpr std::int64_t kChargeEveryPoints = 1 << 15;
    const TPictureSupport& support_;
    TPictureReach reach_;
    std::int64_t asked_ = 0;
};

void DrawVectors(QPaintDevice& device, std::int32_t width, std::int32_t height,
                 const std::function<void(TSurface&)>& draw, const TPictureSupport& support,
                 TPieces& pieces) {
    QPainter painter;
    if (!painter.begin(&device))
        FailToWrite(QStringLiteral("the vector device did not open"));
    std::int64_t merged = 0;
    {
        TPainterSurface surface(painter, width, height, WindowFont(), TextColor());
        std::int64_t painted = 0;
        surface.SetPieceHook([&](std::int64_t points) {
            if (surface.PaintedPoints() != painted) {
                // A polyline closed: what it took is the kernel's to count now.
                painted = surface.PaintedPoints();
                pieces.Painted();
            }
            pieces.Charge(surface.PendingPoints(), kVectorBytesPerPoint);
            pieces.Drawn(points);
        });
        Blank(surface);
        draw(surface);
        pieces.Charge(surface.PendingPoints(), kVectorBytesPerPoint, true);
        surface.Finish();
        merged = surface.PaintedPoints();
    }
    // The writing's own copies, asked for once the drawing's are made.
    ChargePicture(support, static_cast<std::uint64_t>(merged) * kVectorEndBytesPerPoint);
    if (!painter.end())
        FailToWrite(QStringLiteral("the vector device did not close"));
}

}  // namespace

void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                  const std::function<void(TSurface&)>& draw, QIODevice& out,
                  const TPictureSupport& support) {
    if (!PictureSizeFits(width, height)) {
        throw EPlotExportError(QStringLiteral("The picture's size %1x%2 is beyond %3x%3 pixels")
                                   .arg(width)
                                   .arg(height)
                                   .arg(kMaxPictureSide)
                                   .toStdString());
    }
    TPieces pieces(support);
    // The writes tell the progress too: encoding a PNG of 8000 x 8000, or
    // the SVG's body going out at its end, takes seconds.
    TReportingDevice device(out, support.progress, pieces.Reach());
    const auto written = [&](bool ok, const QString& reason) {
        device.Rethrow();
        if (!ok)
            FailToWrite(reason);
    };
    switch (format) {
        case TPictureFormat::kPng: {
            // The raster, then its copy for the encoder beside it.
            ChargePicture(support, RasterBytes(width, height));
            QImage picture;
            {
                TQtSurface surface(width, height, WindowFont(), TextColor());
                surface.SetPieceHook([&](std::int64_t points) { pieces.Drawn(points); });
                draw(surface);
                ChargePicture(support, RasterBytes(width, height));
                picture = surface.Picture();
            }
            if (picture.isNull())
                throw EOutOfMemory();
            QImageWriter writer(&device, "png");
            const bool ok = writer.write(picture);
            written(ok, writer.errorString());
            return;
        }
        case TPictureFormat::kSvg: {
            QSvgGenerator svg;
            svg.setOutputDevice(&device);
            svg.setSize(QSize(width, height));
            svg.setViewBox(QRect(0, 0, width, height));
            svg.setTitle(QStringLiteral("Vitrell"));
            DrawVectors(svg, width, height, draw, support, pieces);
            written(!device.Failed(), device.errorString());
            return;
        }
        case TPictureFormat::kPdf: {
            QPdfWriter pdf(&device);
            pdf.setCreator(QStringLiteral("Vitrell"));
            // 72 units an inch: one unit is one point of the page and one
            // pixel of the picture.
            pdf.setResolution(72);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point, QString(),
                                      QPageSize::ExactMatch));
            DrawVectors(pdf, width, height, draw, support, pieces);
            written(!device.Failed(), device.errorString());
            return;
        }
    }
}
