// The helper of TPlotsAhead: it waits for whole pieces, draws them on the
// layers, starts over when the scales change, and gives up at a failing
// point, at a failing scale once the steps are done, and at the end when the
// run's scales are not the ones it drew with.
#include "run/plots_ahead.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "run/run_calculation.h"

namespace {

// The extremes of the three variables, bit for bit.
bool SameExtremes(const TExtremes& a, const TExtremes& b) {
    const double av[] = {a.minX1, a.maxX1, a.minX2, a.maxX2, a.minX3, a.maxX3};
    const double bv[] = {b.minX1, b.maxX1, b.minX2, b.maxX2, b.minX3, b.maxX3};
    return std::memcmp(av, bv, sizeof(av)) == 0;
}

}  // namespace

// Every plot for one set of extremes, in the table's order.
struct TPlotsAhead::TPlots {
    std::vector<std::unique_ptr<TPlot>> plots;

    bool SameScales(const TPlots& other) const {
        for (std::size_t i = 0; i < plots.size(); ++i) {
            if (!plots[i]->SameScales(*other.plots[i]))
                return false;
        }
        return true;
    }
};

// A layer per curve of every plot, white at first, and the plots drawn on
// them.
struct TPlotsAhead::TLayers {
    explicit TLayers(const std::vector<TPlotSize>& sizes) {
        for (std::size_t i = 0; i < kPlotRows.size(); ++i) {
            std::vector<TRasterSurface>& curves = layers.emplace_back();
            curves.reserve(kPlotRows[i].curves.size());
            for (std::size_t c = 0; c < kPlotRows[i].curves.size(); ++c)
                curves.emplace_back(sizes[i].width, sizes[i].height);
        }
    }

    void Blank() {
        for (std::vector<TRasterSurface>& curves : layers) {
            for (TRasterSurface& layer : curves)
                ::Blank(layer);
        }
    }

    // Every curve of a piece; a failing point throws.
    void DrawPiece(std::int64_t piece) {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            for (std::size_t c = 0; c < layers[i].size(); ++c)
                plots->plots[i]->DrawPiece(static_cast<int>(c), piece, layers[i][c]);
        }
    }

    std::vector<std::vector<TRasterSurface>> layers;  // by plot, by curve
    std::unique_ptr<TPlots> plots;
};

TPlotsAhead::TPlotsAhead(const TPlotSamples& samples, TPlotSurfaces surfaces)
    : samples_(samples),
      pieces_(CurvePieces(samples.lastStep)),
      nextNeeded_(PieceLastSample(0, samples.lastStep)) {
    for (const TSurface* surface : surfaces)
        sizes_.push_back({surface->Width(), surface->Height()});
    worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
}

TPlotsAhead::~TPlotsAhead() = default;

std::uint64_t TPlotsAhead::LayerBytes(TPlotSurfaces surfaces) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < kPlotRows.size() && i < surfaces.size(); ++i) {
        const std::uint64_t pixels =
            std::uint64_t{static_cast<std::uint32_t>(std::max(surfaces[i]->Width(), 0))} *
            static_cast<std::uint32_t>(std::max(surfaces[i]->Height(), 0));
        bytes += kPlotRows[i].curves.size() * pixels * sizeof(TColor);
    }
    return bytes;
}

void TPlotsAhead::Reached(std::int32_t made, const TExtremes& extremes) {
    // The last piece and the run's own extremes come with Finish.
    const std::int32_t lastStep = samples_.lastStep;
    if (made < nextNeeded_ || made >= lastStep)
        return;
    std::int64_t& whole = handed_;
    while (whole < pieces_ && PieceLastSample(whole, lastStep) <= made)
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
    nextNeeded_ = whole < pieces_ ? PieceLastSample(whole, lastStep)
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

void TPlotsAhead::LayOver(TPlotSurfaces surfaces) const {
    for (std::size_t i = 0; i < layers_->layers.size(); ++i) {
        for (const TRasterSurface& layer : layers_->layers[i])
            surfaces[i]->Overlay(layer);
        layers_->plots->plots[i]->DrawAxes(*surfaces[i]);
    }
}

std::unique_ptr<TPlotsAhead::TPlots> TPlotsAhead::PlotsFor(TExtremes extremes) const {
    FindOverallExtremes(extremes);
    try {
        auto plots = std::make_unique<TPlots>();
        for (std::size_t i = 0; i < kPlotRows.size(); ++i) {
            plots->plots.push_back(std::make_unique<TPlot>(kPlotRows[i], samples_, extremes,
                                                           layers_->layers[i].front()));
        }
        return plots;
    } catch (...) {
        return nullptr;  // a scale fails with these extremes
    }
}

std::int64_t TPlotsAhead::HelperRounds() const {
    const std::lock_guard lock(mutex_);
    return rounds_;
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
                // Without plots (a scale fails with the extremes so far) the
                // pieces handed over cannot be drawn: only new extremes, or
                // the end, give the helper work.
                const auto work = [&] {
                    return version_ != usedVersion || (layers.plots && whole_ > drawn);
                };
                if (!changed_.wait(lock, stop, work))
                    return;
                ++rounds_;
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
                continue;  // a scale fails so far: other extremes may come, or the end
            for (; drawn < whole; ++drawn) {
                if (stop.stop_requested())
                    return;
                layers.DrawPiece(drawn);
                const std::lock_guard lock(mutex_);
                pointsDrawn_ += RunCurves() * PiecePoints(drawn, samples_.lastStep);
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
