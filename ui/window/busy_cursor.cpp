// The busy pointer and the step counts from which a run is worth showing it.
#include "ui/window/busy_cursor.h"

#include <cstdint>

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

#include "core/exceptions.h"
#include "core/run_params.h"

namespace {

// Measured through the window offscreen (bench/window_run_bench, 2 cores,
// December 2026): a plain run of 10^6 steps takes 36-40 ms at its fastest
// with no other job on the machine, plots and pages included (1.11-1.15
// times its bare step loop of 31-35 ms, the plots drawn by a helper while
// the steps go; 1.76-1.79 times on one core), and about three times that
// while other jobs share the cores; a detailed run of
// 10^5 steps takes 65-75 ms
// to its listing's first screen, and twice that on a shared machine. So
// these counts are where a run starts taking some 100 ms on a desktop that
// does other work too. Below them the pointer would be gone again before
// anyone saw it, and the pass of the event loop that sends it would only
// paint what is pending. From 0.1 s on the run itself lets the window
// repaint, and from 0.25 s it shows its progress dialog.
constexpr std::int32_t kBusyStepsPlain = 1000000;
constexpr std::int32_t kBusyStepsDetailed = 130000;

}  // namespace

bool RunTakesAMoment(std::string_view stepsText, std::string_view separator, bool detailed) {
    try {
        const std::int32_t steps = ConvertStepCount(stepsText, separator);
        return steps >= (detailed ? kBusyStepsDetailed : kBusyStepsPlain);
    } catch (const Exception&) {
        return false;
    }
}

TBusyCursor::TBusyCursor(bool flush) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (flush) {
        // Under X, Qt writes the pointer change to the server at once (the
        // end-to-end test sees the busy pointer without this pass); a platform
        // that sends it from the event loop gets one pass here. The user's
        // clicks and keys stay queued until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}
