// Keeps the user's input from a window's controls while the window is busy
// with a long task, and still lets the window hear its close.
//
// Holding, the input aimed at the controls is kept and handed to them once
// the task has ended, in the order it came and before any input that comes
// later: as if it had waited in the queue. (Qt counts a window manager's
// close as input, so the task cannot leave the input queued and still hear
// the close.) Dropping, it is dropped instead, and so is what was held, so
// that nothing given during a wait that shows a dialog acts afterwards on a
// screen that has changed.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class TInputShield : public QObject {
    Q_OBJECT

public:
    enum class TMode { kHold, kDrop };

    // onEscape: Esc pressed in the window while dropping, where the keyboard
    // stays when no window manager hands it to a dialog. onClose: the window
    // is closing.
    TInputShield(QWidget* window, TMode mode, std::function<void()> onEscape = {},
                 std::function<void()> onClose = {});
    // What was held goes to the controls from the event loop, one event at a
    // time, each as the platform would deliver it then.
    ~TInputShield() override;
    TInputShield(const TInputShield&) = delete;
    TInputShield& operator=(const TInputShield&) = delete;

    // From now on drops, and drops what was held.
    void Drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    TMode mode_;
    std::function<void()> onEscape_;
    std::function<void()> onClose_;
};

// Whether input is held now: a shield is up, or what one held is still
// being handed on.
bool InputHeld();
