// The plots under watch, in one thread or two. Each plot draws on its own
// surface from arrays that nobody writes any more, so the time plot can be
// drawn aside while the phase plots are drawn here; only the order in which
// a failure counts is DrawPlots', restored at the end.
#include "run/run_plots.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <system_error>

#include "core/exceptions.h"
#include "present/plots.h"
#include "run/watched_surface.h"

namespace {

// Curve points handed to the surfaces over a run of lastStep steps: three
// curves over time and two phase curves, each past its starting point.
std::int64_t CurvePoints(std::int32_t lastStep) {
    return 5 * std::int64_t{lastStep};
}

// How often the run's thread looks at the progress while the plot drawn
// aside is not done: often enough for a cancel to count within 0.1 s.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

void Blank(TSurface& surface) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
}

}  // namespace

void DrawRunPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
                  TSurface& zyPlot, TRunProgress* progress, bool helper, TRunReach reach) {
    if (progress == nullptr && !helper) {
        DrawPlots(X1, X2, X3, lastStep, h, extremes, timePlot, xyPlot, zyPlot);
        return;
    }
    reach.points = 0;
    reach.pointsTotal = CurvePoints(lastStep);
    // Set once the hook has thrown: the plot aside stops at its next batch.
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> drawnAside{0};
    std::int64_t drawnHere = 0;
    const auto report = [&] {
        if (progress == nullptr)
            return;
        reach.points = drawnHere + drawnAside.load(std::memory_order_relaxed);
        try {
            progress->Reached(reach);
        } catch (...) {
            stop.store(true, std::memory_order_relaxed);
            throw;
        }
    };
    TWatchedSurface xyWatched(xyPlot, [&](std::size_t n) {
        report();
        drawnHere += static_cast<std::int64_t>(n);
    });
    TWatchedSurface zyWatched(zyPlot, [&](std::size_t n) {
        report();
        drawnHere += static_cast<std::int64_t>(n);
    });

    TWatchedSurface timeAside(timePlot, [&](std::size_t n) {
        if (stop.load(std::memory_order_relaxed))
            throw ERunCancelled();
        drawnAside.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
    });
    std::future<void> aside;
    if (helper) {
        try {
            aside = std::async(std::launch::async,
                               [&] { DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timeAside); });
        } catch (const std::system_error&) {
            // No thread to be had: all three here, as without a helper.
        }
    }
    if (!aside.valid()) {
        // DrawPlots' order, each batch seen by the hook first.
        TWatchedSurface timeWatched(timePlot, [&](std::size_t n) {
            report();
            drawnHere += static_cast<std::int64_t>(n);
        });
        DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timeWatched);
        DrawXyPlot(X1, X2, lastStep, extremes, xyWatched);
        DrawZyPlot(X2, X3, lastStep, extremes, zyWatched);
        return;
    }
    // Whatever happens here, the plot aside is waited for before the arrays
    // it reads can go.
    std::exception_ptr phaseFailure;
    try {
        DrawXyPlot(X1, X2, lastStep, extremes, xyWatched);
        DrawZyPlot(X2, X3, lastStep, extremes, zyWatched);
    } catch (...) {
        phaseFailure = std::current_exception();
    }
    while (aside.wait_for(kWaitSlice) != std::future_status::ready) {
        try {
            report();
        } catch (...) {
            // The time plot stops at its next batch with a cancel of its own,
            // which then counts first; if it finished anyway, the run did too.
            aside.wait();
        }
    }
    try {
        aside.get();
    } catch (...) {
        // A failure of the time plot comes first: the phase plots stay as
        // blank as DrawPlots would have left them.
        Blank(xyPlot);
        Blank(zyPlot);
        throw;
    }
    if (phaseFailure) {
        std::rethrow_exception(phaseFailure);
    }
}
