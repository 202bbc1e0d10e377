// The plots under watch, in one thread or two. Each plot draws on its own
// surface from arrays that nobody writes any more, so the two threads take
// the plots in the table's order, whichever is free taking the next; only the
// order in which a failure counts is DrawPlots', restored at the end. Plots
// drawn ahead (run/plots_ahead.h) come first; this is where they are laid
// over the surfaces, or, dropped, where the plots are drawn after all.
#include "run/run_plots.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

#include "core/exceptions.h"
#include "run/plots_ahead.h"
#include "run/watched_surface.h"

namespace {

// Curve points handed to the surfaces over a run of lastStep steps: each
// curve's past its starting point.
std::int64_t CurvePoints(std::int32_t lastStep) {
    return RunCurves() * std::int64_t{lastStep};
}

}  // namespace

void DrawRunPlots(const TPlotSamples& samples, const TExtremes& extremes, TPlotSurfaces surfaces,
                  TRunProgress* progress, bool helper, TRunReach reach, TPlotsAhead* ahead) {
    reach.pointsTotal = CurvePoints(samples.lastStep);
    if (ahead != nullptr) {
        const auto reportAhead = [&] {
            if (progress == nullptr)
                return;
            reach.points = ahead->PointsDrawn();
            progress->Reached(reach);
        };
        // Told once as the plots start, as before their first batch here.
        reportAhead();
        if (ahead->Finish(extremes, reportAhead)) {
            ahead->LayOver(surfaces);
            return;
        }
    }
    if (progress == nullptr && !helper) {
        DrawPlots(samples, extremes, surfaces);
        return;
    }
    reach.points = 0;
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
    const auto here = [&](std::size_t n) {
        report();
        drawnHere += static_cast<std::int64_t>(n);
    };
    const auto aside = [&](std::size_t n) {
        if (stop.load(std::memory_order_relaxed))
            throw ERunCancelled();
        drawnAside.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
    };

    // The plots go in the table's order to whichever thread asks first. Once
    // a plot has failed, no later plot is taken: it would be blanked.
    const std::size_t plots = kPlotRows.size();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> firstFailed{plots};
    std::vector<std::exception_ptr> failures(plots);
    std::vector<char> started(plots, 0);
    const auto drawTaken = [&](const TWatchedSurface::TWatcher& watcher) {
        for (std::size_t i = next++; i < plots && i < firstFailed.load(); i = next++) {
            started[i] = 1;
            try {
                TWatchedSurface watched(*surfaces[i], watcher);
                DrawPlot(kPlotRows[i], samples, extremes, watched);
            } catch (...) {
                failures[i] = std::current_exception();
                for (std::size_t seen = firstFailed.load();
                     i < seen && !firstFailed.compare_exchange_weak(seen, i);) {
                }
                return;
            }
        }
    };

    std::future<void> helped;
    if (helper) {
        try {
            helped = std::async(std::launch::async, [&] { drawTaken(aside); });
        } catch (const std::system_error&) {
            // No thread to be had: all of them here, as without a helper.
        }
    }
    drawTaken(here);
    // Whatever happens here, the helper is waited for before the arrays it
    // reads can go.
    if (helped.valid()) {
        while (helped.wait_for(kProgressWhileWaiting) != std::future_status::ready) {
            try {
                report();
            } catch (...) {
                // The plot aside stops at its next batch with a cancel of its
                // own, which then counts; if it finished anyway, the run did
                // too.
                helped.wait();
            }
        }
        helped.get();
    }
    const std::size_t failed = firstFailed.load();
    if (failed == plots)
        return;
    // The plots after the failing one stay as blank as DrawPlots would have
    // left them.
    for (std::size_t i = failed + 1; i < plots; ++i) {
        if (started[i] != 0)
            Blank(*surfaces[i]);
    }
    std::rethrow_exception(failures[failed]);
}
