// The window's input dropped by an application-wide event filter.
#include "ui/input_shield.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace {

// Swallows the input aimed at one window for as long as the shield object lives, by filtering the
// events of the whole application. The constructor installs the filter and the destructor removes
// it. In between, eventFilter reports the window's Close and lets it go on, and drops whatever
// IsInput recognises on that window's widgets.
bool IsInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return event->isInputEvent();
    }
}

}  // namespace

TInputShield::TInputShield(QWidget* window, std::function<void()> onEscape,
                           std::function<void()> onClose)
    : window_(window), onEscape_(std::move(onEscape)), onClose_(std::move(onClose)) {
    QApplication::instance()->installEventFilter(this);
}

TInputShield::~TInputShield() {
    QApplication::instance()->removeEventFilter(this);
}

bool TInputShield::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window_ && onClose_) {
        onClose_();
        return false;
    }
    if (IsInput(event)) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        // window() gives the top-level widget, so a dialog opened over window_ keeps its own input
        // even when it is a child of it.
        if (widget != nullptr && widget->window() == window_) {
            if (event->type() == QEvent::KeyPress &&
                static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_)
                onEscape_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
