// The plot widget: surface on demand, raster to image, click on release.
#include "ui/plot_image.h"

#include <limits>

#include <QMouseEvent>
#include <QPainter>

#include "ui/plot_accessible.h"
#include "ui/qt_surface.h"
#include "ui/window_fonts.h"

TPlotImage::TPlotImage(QWidget* parent, int x, int y, int width, int height) : QWidget(parent) {
    setGeometry(x, y, width, height);
    setFixedSize(width, height);
    setFocusPolicy(Qt::NoFocus);
    InstallPlotAccessible();
}

TPlotImage::~TPlotImage() = default;

TSurface& TPlotImage::Surface() {
    if (!surface_) {
        surface_ = std::make_unique<TQtSurface>(width(), height(), WindowFont(),
                                                palette().color(QPalette::WindowText));
    }
    return *surface_;
}

QImage TPlotImage::Picture() const {
    if (!surface_) {
        return {};
    }
    const std::int32_t w = surface_->Width();
    const std::int32_t h = surface_->Height();
    const TColor* pixel = surface_->Pixels().data();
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

void TPlotImage::ShowPicture() {
    shown_ = Picture();
    update();
}

void TPlotImage::paintEvent(QPaintEvent*) {
    // Before the first run nothing is painted and the window shows through.
    if (!shown_.isNull()) {
        // On a screen of higher density (a scale factor of 2, say) the
        // picture is enlarged by repeating pixels, never smoothed; the
        // raster itself keeps the design size for the clipboard and files.
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(QPoint(0, 0), shown_.size()), shown_);
    }
}

void TPlotImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TPlotImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release over the image, as with a button.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}
