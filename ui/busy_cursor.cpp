// The busy pointer and the step counts from which a run is worth showing it.
#include "ui/busy_cursor.h"

#include <cstdint>

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

#include "core/exceptions.h"
#include "core/run_params.h"

namespace {

// Measured through the window offscreen (bench/window_run_bench, 2 cores
// shared with a dozen other jobs, December 2026): a plain run of 10^6 steps
// takes 145-170 ms at its fastest, plots and pages included (about twice its
// bare step loop, 53-105 ms, while the other core is busy; the helper thread
// takes the time plot and the pages when a core is free), and a detailed run
// of 10^5 steps about 90-170 ms of CPU with its listing, so these counts are
// where a run starts taking some 100 ms. Below them the pointer would be gone
// again before anyone saw it, and the pass of the event loop that sends it
// would only paint what is pending. From 0.1 s on the run itself lets the
// window repaint, and from 0.25 s it shows its progress dialog.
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
