// The plot widget: surface on demand, raster to image, click on release.
#include "ui/plots/plot_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"
#include "ui/plots/plot_accessible.h"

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
    return surface_ ? surface_->Picture() : QImage();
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
