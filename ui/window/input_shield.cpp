// The window's input held or dropped by an application-wide event filter, and
// the held input handed on afterwards.
#include "ui/window/input_shield.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <utility>

namespace {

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

// The widget of watched's window that input aimed there goes to, or null.
QWidget* ControlOf(QObject* watched, const QWidget* window) {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == window ? widget : nullptr;
}

// The input held for the program's one window, in the order it came. One
// queue for every shield: the input held by a run that a held Enter starts
// comes after what was held before it.
class THeldInput : public QObject {
public:
    using QObject::QObject;

    static THeldInput& Instance() {
        static QPointer<THeldInput> held;
        if (held == nullptr)
            held = new THeldInput(QCoreApplication::instance());
        return *held;
    }

    void Hold(QWidget* receiver, const QEvent& event) {
        window_ = receiver->window();
        // Qt gives the focus for a click before any filter sees it, so a
        // click held behind a key has moved the focus already: the key goes
        // where the focus was when it came, unless a key held before it
        // (a Tab) moves the focus as it is handed on.
        queue_.push_back(
            {receiver, std::unique_ptr<QEvent>(event.clone()), window_->focusWidget()});
    }

    void DropAll() {
        queue_.clear();
        StopHolding();
    }

    void ShieldUp() { ++shields_; }

    bool Holding() const { return shields_ > 0 || !queue_.empty(); }

    // Until the queue is empty, the input that comes meanwhile joins its end.
    void ShieldDown() {
        --shields_;
        if (queue_.empty() || shields_ > 0)
            return;
        if (!holding_) {
            holding_ = true;
            QCoreApplication::instance()->installEventFilter(this);
        }
        PostNext();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (delivering_ || event->type() == QEvent::ShortcutOverride || !IsInput(event))
            return false;
        QWidget* control = ControlOf(watched, window_);
        if (control == nullptr)
            return false;
        Hold(control, *event);
        return true;
    }

private:
    struct THeld {
        QPointer<QWidget> receiver;
        std::unique_ptr<QEvent> event;
        QPointer<QWidget> focus;  // the window's focus when it came
    };

    void PostNext() {
        if (posted_)
            return;
        posted_ = true;
        QMetaObject::invokeMethod(this, &THeldInput::DeliverNext, Qt::QueuedConnection);
    }

    void StopHolding() {
        keyHandedOn_ = false;
        if (holding_) {
            holding_ = false;
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }

    // One event per pass of the event loop, so that a held Enter's run, or a
    // box it opens, meets the rest of the queue as it would have met input
    // still queued.
    void DeliverNext() {
        posted_ = false;
        // A run started meanwhile holds on; its end hands the queue on.
        if (shields_ > 0)
            return;
        if (queue_.empty())
            return StopHolding();
        THeld held = std::move(queue_.front());
        queue_.pop_front();
        PostNext();
        Deliver(held);
    }

    void Deliver(const THeld& held) {
        QWidget* target = held.receiver;
        if (target == nullptr)
            return;
        const QEvent::Type type = held.event->type();
        // Keys go where the focus was when they came, or, after a held key
        // that may have moved it, where it is now.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod) {
            QWidget* focus = keyHandedOn_ ? target->window()->focusWidget() : held.focus.data();
            if (focus == nullptr)
                focus = target->window()->focusWidget();
            if (focus != nullptr)
                target = focus;
            keyHandedOn_ = keyHandedOn_ || type == QEvent::KeyPress;
        }
        // What the platform would not deliver: to a hidden control, or past a
        // box that blocks the window.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!target->isVisible() || (modal != nullptr && target->window() != modal))
            return;
        const bool wasDelivering = std::exchange(delivering_, true);
        // notify, as Qt's own test input does: it keeps the event spontaneous,
        // so that a held click gives the focus as a real one.
        QCoreApplication::instance()->notify(target, held.event.get());
        delivering_ = wasDelivering;
    }

    QPointer<QWidget> window_;
    std::deque<THeld> queue_;
    int shields_ = 0;
    bool holding_ = false;
    bool posted_ = false;
    bool delivering_ = false;
    // Whether a held key press has been handed on since the queue was last
    // empty.
    bool keyHandedOn_ = false;
};

}  // namespace

TInputShield::TInputShield(QWidget* window, TMode mode, std::function<void()> onEscape,
                           std::function<void()> onClose)
    : window_(window), mode_(mode), onEscape_(std::move(onEscape)), onClose_(std::move(onClose)) {
    THeldInput::Instance().ShieldUp();
    if (mode_ == TMode::kDrop)
        Drop();
    QCoreApplication::instance()->installEventFilter(this);
}

TInputShield::~TInputShield() {
    QCoreApplication::instance()->removeEventFilter(this);
    THeldInput::Instance().ShieldDown();
}

bool InputHeld() {
    return THeldInput::Instance().Holding();
}

void TInputShield::Drop() {
    mode_ = TMode::kDrop;
    THeldInput::Instance().DropAll();
}

bool TInputShield::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window_ && onClose_) {
        onClose_();
        return false;
    }
    if (!IsInput(event))
        return QObject::eventFilter(watched, event);
    QWidget* control = ControlOf(watched, window_);
    if (control == nullptr)
        return QObject::eventFilter(watched, event);
    if (mode_ == TMode::kHold) {
        // A question without effect: a control claims its key from a
        // shortcut as it would if the key were not held.
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        THeldInput::Instance().Hold(control, *event);
        return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_)
        onEscape_();
    return true;
}
