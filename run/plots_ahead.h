// The plots of a plain run drawn on a helper thread while its steps still go
// on. The plots' scales come from the extremes of the whole run, which only
// its end knows; but in most runs the extremes that decide the scales are
// reached early (in the default run of 10^6 steps by step 79), and a scale
// depends on the larger of a maximum and a minimum's size only. So the
// helper draws each curve piece by piece as the samples come in, on a layer
// of its own, with the scales of the extremes seen so far, and starts over
// whenever they change. At the end the run's own scales decide: the same
// bits, and the layers laid over the surfaces in curve order, then the axes,
// are the plots the run would draw (each curve has one colour, the pixels of
// its segments come from their end points alone, and a later curve covers an
// earlier one where they cross as its layer covers the earlier layer).
// Otherwise, or where a point or a scale fails, the helper's work is
// dropped and the run draws its plots as it would without it. After the
// steps of 10^6, the window's thread then waits 0.4-0.7 ms for the last
// piece and lays the layers over in 0.5-0.9 ms, where it drew for 14 ms: a
// window run takes 1.11-1.15 times the bare step loop instead of 1.46-1.50
// (window_run_bench --paired 11). The layers take 2.7 MB at the window's
// design sizes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/extremes.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"

class TPlotsAhead {
public:
    // Starts the helper for a run of samples.lastStep steps whose plots have
    // these surfaces' sizes; std::system_error when there is no thread to be
    // had.
    TPlotsAhead(const TPlotSamples& samples, TPlotSurfaces surfaces);
    // The bytes of the helper's layers for plots of these surfaces' sizes, a
    // raster per curve: asked of the budget before the helper starts.
    static std::uint64_t LayerBytes(TPlotSurfaces surfaces);
    // Stops the helper at its next piece and waits for it: the arrays it
    // reads may go after this.
    ~TPlotsAhead();
    TPlotsAhead(const TPlotsAhead&) = delete;
    TPlotsAhead& operator=(const TPlotsAhead&) = delete;

    // The run's thread, after each batch of steps: samples 0 to made are
    // written and will not change, and extremes (minX1 to maxX3) are theirs.
    // Cheap unless a piece has just become whole. The last piece waits for
    // Finish.
    void Reached(std::int32_t made, const TExtremes& extremes);

    // After the last step, with the run's extremes (minAll and maxAll
    // included): waits for the helper to draw the rest of the pieces with
    // these extremes' scales, calling whileWaiting every few milliseconds (it
    // may throw, and the helper is then stopped by the destructor). True when
    // the layers hold the whole plots. False, the helper then gone, when its
    // work is to be dropped: drawn with other scales, or less than half of
    // it done, or a point or a scale failed.
    bool Finish(const TExtremes& extremes, const std::function<void()>& whileWaiting);
    // Curve points on the layers so far, over every curve.
    std::int64_t PointsDrawn() const;
    // How often the helper has woken to work: at most once for each change
    // handed over (pieces made whole, new extremes, the end).
    std::int64_t HelperRounds() const;
    // After a Finish that said true: each layer laid over its surface in
    // curve order, then each plot's axes.
    void LayOver(TPlotSurfaces surfaces) const;

private:
    struct TPlots;
    struct TLayers;
    void Work(const std::stop_token& stop);
    // The plots for these extremes, or none where a scale fails.
    std::unique_ptr<TPlots> PlotsFor(TExtremes extremes) const;
    void Drop();

    const TPlotSamples samples_;
    const std::int64_t pieces_;
    std::vector<TPlotSize> sizes_;
    // Made and drawn on by the helper; read after a Finish that said true.
    std::unique_ptr<TLayers> layers_;

    // The run's thread only: the pieces handed over, and the last sample the
    // next of them needs.
    std::int64_t handed_ = 0;
    std::int64_t nextNeeded_;

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::int64_t whole_ = 0;    // pieces whose samples are all written
    TExtremes extremes_{};      // of the samples of those pieces
    std::int64_t version_ = 0;  // counts the extremes handed over
    bool finished_ = false;     // the steps are done; extremes_ are the run's
    bool dropped_ = false;      // the helper has given up, or was told to
    bool done_ = false;         // every piece drawn with the run's scales
    std::int64_t pointsDrawn_ = 0;
    std::int64_t rounds_ = 0;

    std::jthread worker_;  // last: stopped and joined first
};
