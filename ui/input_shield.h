// Keeps the user's input from a window's controls while the window is busy
// with a long task: clicks, keys and drops aimed at it are dropped, not kept
// for later, so that nothing given during the wait acts afterwards on a
// screen that has changed. Closing the window still reaches it.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class TInputShield : public QObject {
    Q_OBJECT

public:
    // onEscape: Esc pressed in the window, where the keyboard stays when no
    // window manager hands it to a dialog. onClose: the window is closing.
    TInputShield(QWidget* window, std::function<void()> onEscape,
                 std::function<void()> onClose = {});
    ~TInputShield() override;
    TInputShield(const TInputShield&) = delete;
    TInputShield& operator=(const TInputShield&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> onEscape_;
    std::function<void()> onClose_;
};
