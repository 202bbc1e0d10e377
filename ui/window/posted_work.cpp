// Posted work: queued on the event loop, one at a time, the input held from
// the post on.
#include "ui/window/posted_work.h"

#include <memory>
#include <utility>

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "ui/window/error_box.h"
#include "ui/window/input_shield.h"

namespace {

// Only the GUI thread posts and runs work.
bool going = false;
int waiting = 0;

}  // namespace

void PostWork(QWidget* context, std::function<void()> work) {
    // Shared: the queued call may be copied, and dropped with context.
    auto hold = std::make_shared<TInputShield>(context->window(), TInputShield::TMode::kHold);
    // Counted until it runs or is dropped with context.
    auto count = std::shared_ptr<int>(&waiting, [](int* n) { --*n; });
    ++waiting;
    QMetaObject::invokeMethod(
        context,
        [work = std::move(work), hold = std::move(hold), count = std::move(count)]() mutable {
            count.reset();
            if (!going) {
                going = true;
                ShowFailures(work);
                going = false;
            }
            // The held input goes on from here, after the work.
            hold.reset();
        },
        Qt::QueuedConnection);
}

std::function<void()> Posted(QWidget* context, std::function<void()> work) {
    return [context = QPointer<QWidget>(context), work = std::move(work)] {
        if (context != nullptr)
            PostWork(context, work);
    };
}

bool PostedWorkGoing() {
    return going;
}

bool PostedWorkWaiting() {
    return waiting > 0;
}
