// The helper of TPlotsAhead: it waits for whole pieces, draws them on the
// layers, starts over when the scales change, and gives up at a failing
// point, at a failing scale once the steps are done, and at the end when the
// run's scales are not the ones it drew with.
#include "run/plots_ahead.h"

#include <cstring>
#include <limits>

#include "present/plots.h"
#include "run/run_calculation.h"

namespace {

// The extremes of the three variables, bit for bit.
bool SameExtremes(const TExtremes& a, const TExtremes& b) {
    const double av[] = {a.minX1, a.maxX1, a.minX2, a.maxX2, a.minX3, a.maxX3};
    const double bv[] = {b.minX1, b.maxX1, b.minX2, b.maxX2, b.minX3, b.maxX3};
    return std::memcmp(av, bv, sizeof(av)) == 0;
}

}  // namespace

struct TPlotsAhead::TPlots {
    // In the order the run computes their scales.
    TPlots(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep, double h,
           const TExtremes& extremes, const TLayers& layers);

    TTimePlot time;
    TPhasePlot xy;
    TPhasePlot zy;

    bool SameScales(const TPlots& other) const {
        return time.SameScales(other.time) && xy.SameScales(other.xy) && zy.SameScales(other.zy);
    }
};

// The five layers, white at first, and the plots drawn on them.
struct TPlotsAhead::TLayers {
    explicit TLayers(const TSizes& sizes)
        : time{{sizes.width[0], sizes.height[0]},
               {sizes.width[0], sizes.height[0]},
               {sizes.width[0], sizes.height[0]}},
          xy(sizes.width[1], sizes.height[1]),
          zy(sizes.width[2], sizes.height[2]) {}

    void Blank() {
        for (TRasterSurface& layer : time)
            ::Blank(layer);
        ::Blank(xy);
        ::Blank(zy);
    }

    // All five curves of a piece; a failing point throws.
    void DrawPiece(std::int64_t piece) {
        for (int curve = 0; curve < TTimePlot::kCurves; ++curve)
            plots->time.DrawPiece(curve, piece, time[curve]);
        plots->xy.DrawPiece(piece, xy);
        plots->zy.DrawPiece(piece, zy);
    }

    TRasterSurface time[TTimePlot::kCurves];
    TRasterSurface xy;
    TRasterSurface zy;
    std::unique_ptr<TPlots> plots;
};

TPlotsAhead::TPlots::TPlots(const TSample* X1, const TSample* X2, const TSample* X3,
                            std::int32_t lastStep, double h, const TExtremes& extremes,
                            const TLayers& layers)
    : time(X1, X2, X3, lastStep, h, extremes, layers.time[0]),
      xy(TPhasePlot::TVertical::kX1, X1, X2, X3, lastStep, extremes, layers.xy),
      zy(TPhasePlot::TVertical::kX3, X1, X2, X3, lastStep, extremes, layers.zy) {}

TPlotsAhead::TPlotsAhead(const TSample* X1, const TSample* X2, const TSample* X3,
                         std::int32_t lastStep, double h, const TSurface& timePlot,
                         const TSurface& xyPlot, const TSurface& zyPlot)
    : X1_(X1),
      X2_(X2),
      X3_(X3),
      lastStep_(lastStep),
      h_(h),
      pieces_(CurvePieces(lastStep)),
      sizes_{{timePlot.Width(), xyPlot.Width(), zyPlot.Width()},
             {timePlot.Height(), xyPlot.Height(), zyPlot.Height()}},
      nextNeeded_(PieceLastSample(0, lastStep)),
      worker_([this](const std::stop_token& stop) { Work(stop); }) {}

TPlotsAhead::~TPlotsAhead() = default;

void TPlotsAhead::Reached(std::int32_t made, const TExtremes& extremes) {
    // The last piece and the run's own extremes come with Finish.
    if (made < nextNeeded_ || made >= lastStep_)
        return;
    std::int64_t& whole = handed_;
    while (whole < pieces_ && PieceLastSample(whole, lastStep_) <= made)
        ++whole;
    {
        const std::lock_guard lock(mutex_);
        whole_ = whole;
        if (version_ == 0 || !SameExtremes(extremes, extremes_)) {
            extremes_ = extremes;
            ++version_;
        }
    }
    changed_.notify_all();
    nextNeeded_ = whole < pieces_ ? PieceLastSample(whole, lastStep_)
                                  : std::numeric_limits<std::int64_t>::max();
}

bool TPlotsAhead::Finish(const TExtremes& extremes, const std::function<void()>& whileWaiting) {
    std::unique_lock lock(mutex_);
    whole_ = pieces_;
    extremes_ = extremes;
    ++version_;
    finished_ = true;
    changed_.notify_all();
    while (!changed_.wait_for(lock, kProgressWhileWaiting, [this] { return done_ || dropped_; })) {
        lock.unlock();
        whileWaiting();
        lock.lock();
    }
    return done_;
}

std::int64_t TPlotsAhead::PointsDrawn() const {
    const std::lock_guard lock(mutex_);
    return pointsDrawn_;
}

void TPlotsAhead::LayOver(TSurface& timePlot, TSurface& xyPlot, TSurface& zyPlot) const {
    for (const TRasterSurface& layer : layers_->time)
        timePlot.Overlay(layer);
    TTimePlot::DrawAxes(timePlot);
    xyPlot.Overlay(layers_->xy);
    layers_->plots->xy.DrawAxes(xyPlot);
    zyPlot.Overlay(layers_->zy);
    layers_->plots->zy.DrawAxes(zyPlot);
}

std::unique_ptr<TPlotsAhead::TPlots> TPlotsAhead::PlotsFor(TExtremes extremes) const {
    FindOverallExtremes(extremes);
    try {
        return std::make_unique<TPlots>(X1_, X2_, X3_, lastStep_, h_, extremes, *layers_);
    } catch (...) {
        return nullptr;  // a scale fails with these extremes
    }
}

void TPlotsAhead::Drop() {
    const std::lock_guard lock(mutex_);
    dropped_ = true;
    changed_.notify_all();
}

void TPlotsAhead::Work(const std::stop_token& stop) {
    try {
        layers_ = std::make_unique<TLayers>(sizes_);
        TLayers& layers = *layers_;
        std::int64_t drawn = 0;        // pieces on the layers
        std::int64_t usedVersion = 0;  // of the extremes the plots were made for
        while (true) {
            std::int64_t whole = 0;
            TExtremes extremes{};
            bool finished = false;
            std::int64_t version = 0;
            {
                std::unique_lock lock(mutex_);
                if (!changed_.wait(lock, stop,
                                   [&] { return whole_ > drawn || version_ != usedVersion; }))
                    return;
                whole = whole_;
                extremes = extremes_;
                finished = finished_;
                version = version_;
            }
            if (version != usedVersion) {
                usedVersion = version;
                std::unique_ptr<TPlots> plots = PlotsFor(extremes);
                const bool same = plots && layers.plots && plots->SameScales(*layers.plots);
                if (finished) {
                    // The run's own scales. Unless at least half the pieces
                    // are drawn with them, the run and a helper of its own
                    // draw the plots sooner.
                    if (!same || 2 * drawn < pieces_) {
                        Drop();
                        return;
                    }
                } else if (!same) {
                    if (drawn > 0)
                        layers.Blank();
                    drawn = 0;
                    layers.plots = std::move(plots);
                    const std::lock_guard lock(mutex_);
                    pointsDrawn_ = 0;
                }
            }
            if (!layers.plots)
                continue;  // a scale fails so far: other extremes may come
            for (; drawn < whole; ++drawn) {
                if (stop.stop_requested())
                    return;
                layers.DrawPiece(drawn);
                const std::lock_guard lock(mutex_);
                pointsDrawn_ += kRunCurves * layers.plots->time.PiecePoints(drawn);
            }
            if (finished) {
                const std::lock_guard lock(mutex_);
                done_ = true;
                changed_.notify_all();
                return;
            }
        }
    } catch (...) {
        // A failing point, or no room for the layers: the run draws.
        Drop();
    }
}
