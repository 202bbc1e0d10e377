// An explorer view's shared part: the guard its events enter through, the
// picture kept at the device size, the replay drawn over a copy of it, the
// note without a run and the focus frame.
#include "ui/explorer/explorer_view.h"

#include <cmath>

#include <QEvent>
#include <QPainter>

#include "qtgui/qt_surface.h"
#include "ui/window/error_box.h"
#include "ui/window/interface_language.h"

TExplorerView::TExplorerView(QWidget* parent) : QWidget(parent) {}

TExplorerView::~TExplorerView() = default;

bool TExplorerView::event(QEvent* event) {
    bool handled = false;
    bool failed = true;
    ShowFailures([&] {
        handled = ViewEvent(event);
        failed = false;
    });
    // A failed handler's event stops here: passed on to the parent, it would
    // act a second time.
    if (failed) {
        event->accept();
        return true;
    }
    return handled;
}

std::int32_t TExplorerView::DeviceWidth() const {
    return static_cast<std::int32_t>(std::lround(width() * Scale()));
}

std::int32_t TExplorerView::DeviceHeight() const {
    return static_cast<std::int32_t>(std::lround(height() * Scale()));
}

void TExplorerView::PaintPicture(QPainter& painter, bool hasRun, bool replaying) {
    if (!hasRun) {
        painter.fillRect(rect(), Qt::white);
        painter.drawText(rect(), Qt::AlignCenter,
                         Translated("Нет удачного расчёта: нажмите «Вычислить» в главном окне."));
        return;
    }
    const std::int32_t w = DeviceWidth();
    const std::int32_t h = DeviceHeight();
    if (!base_ || base_->Width() != w || base_->Height() != h) {
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * Scale());
        base_ = std::make_unique<TQtSurface>(w, h, font, QColor(Qt::black));
        DrawBase(*base_);
        replayStale_ = true;
    }
    if (replayStale_) {
        if (replaying) {
            TQtSurface withReplay(*base_);
            DrawReplay(withReplay);
            shown_ = withReplay.Picture();
        } else {
            shown_ = base_->Picture();
        }
        shown_.setDevicePixelRatio(Scale());
        replayStale_ = false;
    }
    painter.drawImage(QPointF(0, 0), shown_);
}

void TExplorerView::ForgetPicture() {
    base_.reset();
    update();
}

void TExplorerView::ForgetReplay() {
    replayStale_ = true;
    update();
}

void TExplorerView::PaintFocusFrame(QPainter& painter) {
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
