// The accelerator of a button taken before Qt's animated click sees it.
#include "ui/window/accelerator_click.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcutEvent>

namespace {

// Owned by its button; sees the button's events before the button does.
class TAcceleratorClick : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A button's one shortcut is its accelerator. An ambiguous one (two
        // controls with one letter) only moves the focus, as Qt does.
        if (event->type() == QEvent::Shortcut &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            auto* button = static_cast<QAbstractButton*>(watched);
            button->click();
            return true;
        }
        return false;
    }
};

}  // namespace

void ClickAtOnceOnAccelerator(QAbstractButton& button) {
    button.installEventFilter(new TAcceleratorClick(&button));
}
