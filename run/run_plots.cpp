// The plots under watch, in one thread or two. Each plot draws on its own
// surface from arrays that nobody writes any more, so the time plot can be
// drawn aside while plot 2 is drawn here, and plot 3's curve can be drawn in
// pieces on both sides; only the order in which a failure counts is
// DrawPlots', restored at the end. The time plot takes about as long as
// plot 2 (10 ms each of 10^6 steps in the window), so plot 3 (8 ms) falls
// about half to each thread: after the steps the window's thread spends
// 14-16 ms on plots where it spent 19-22 ms drawing both phase plots. Plots
// drawn ahead (run/plots_ahead.h) come first; this is where they are laid
// over the surfaces, or, dropped, where the plots are drawn after all.
#include "run/run_plots.h"

#include <atomic>
#include <exception>
#include <future>
#include <optional>
#include <system_error>

#include "core/exceptions.h"
#include "present/plots.h"
#include "present/raster_surface.h"
#include "run/piece_claims.h"
#include "run/plots_ahead.h"
#include "run/watched_surface.h"

namespace {

// Curve points handed to the surfaces over a run of lastStep steps: each
// curve's past its starting point.
std::int64_t CurvePoints(std::int32_t lastStep) {
    return kRunCurves * std::int64_t{lastStep};
}

}  // namespace

void DrawRunPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep,
                  double h, const TExtremes& extremes, TSurface& timePlot, TSurface& xyPlot,
                  TSurface& zyPlot, TRunProgress* progress, TPlotHelp help, TRunReach reach,
                  TPlotsAhead* ahead) {
    if (ahead != nullptr) {
        reach.pointsTotal = CurvePoints(lastStep);
        const auto reportAhead = [&] {
            if (progress == nullptr)
                return;
            reach.points = ahead->PointsDrawn();
            progress->Reached(reach);
        };
        // Told once as the plots start, as before their first batch here.
        reportAhead();
        if (ahead->Finish(extremes, reportAhead)) {
            ahead->LayOver(timePlot, xyPlot, zyPlot);
            return;
        }
    }
    if (progress == nullptr && help == TPlotHelp::kNone) {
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

    // Plot 3's curve is shared: this thread takes its pieces from the front
    // once plot 2 is done, the helper from the back once plot 1 is, onto a
    // layer that is laid over the surface before the axes.
    TPieceClaims zyClaims(CurvePieces(lastStep));
    std::optional<TRasterSurface> zyLayer;
    const auto helpWithZy = [&] {
        std::int64_t inHand = -1;
        try {
            TPhasePlot zy(TPhasePlot::TVertical::kX3, X1, X2, X3, lastStep, extremes, zyPlot);
            zyLayer.emplace(zyPlot.Width(), zyPlot.Height());
            for (inHand = zyClaims.TakeBack(); inHand >= 0; inHand = zyClaims.TakeBack()) {
                if (stop.load(std::memory_order_relaxed) ||
                    !zy.DrawPieceOnLayer(inHand, *zyLayer)) {
                    zyClaims.GiveBack(inHand);
                    return;
                }
                drawnAside.fetch_add(zy.PiecePoints(inHand), std::memory_order_relaxed);
            }
        } catch (...) {
            // The scales fail here as they do there, where the failure
            // counts. A piece left half drawn holds only pixels of the curve,
            // and goes back to be drawn there whole.
            if (inHand >= 0)
                zyClaims.GiveBack(inHand);
            else
                zyClaims.Close();
        }
    };
    std::future<void> aside;
    if (help != TPlotHelp::kNone) {
        try {
            aside = std::async(std::launch::async, [&] {
                DrawTimePlot(X1, X2, X3, lastStep, h, extremes, timeAside);
                if (help == TPlotHelp::kSharingPlot3)
                    helpWithZy();
            });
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
    std::optional<TPhasePlot> zy;
    try {
        DrawXyPlot(X1, X2, lastStep, extremes, xyWatched);
        zy.emplace(TPhasePlot::TVertical::kX3, X1, X2, X3, lastStep, extremes, zyWatched);
        for (std::int64_t piece = zyClaims.TakeFront(); piece >= 0; piece = zyClaims.TakeFront())
            zy->DrawPiece(piece, zyWatched);
    } catch (...) {
        zyClaims.Close();
        phaseFailure = std::current_exception();
    }
    while (aside.wait_for(kProgressWhileWaiting) != std::future_status::ready) {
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
    // A piece the helper gave back after this thread had met it in the
    // middle and stopped is drawn here now, in its turn: it follows the last
    // piece from the front.
    for (std::int64_t piece = zyClaims.TakeFront(); piece >= 0; piece = zyClaims.TakeFront())
        zy->DrawPiece(piece, zyWatched);
    // Every piece from the front is drawn, and every one from the back.
    if (zyClaims.HelperDrew())
        zyWatched.Overlay(*zyLayer);
    zy->DrawAxes(zyWatched);
}
