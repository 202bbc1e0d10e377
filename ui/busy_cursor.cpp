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

// Measured on this build with the window's plots (window_run_bench): a plain
// run costs about 0.2 us per step and a detailed run about 1.5 us per step, so
// these counts are where a run starts taking some 100 ms. Below them the
// pointer change would be gone before the server showed it, and flushing it
// would only paint whatever is pending in the window.
constexpr std::int32_t kBusyStepsPlain = 500000;
constexpr std::int32_t kBusyStepsDetailed = 50000;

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
        // One pass of the event loop sends the new pointer to the server; the
        // user's clicks and keys stay queued until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}
