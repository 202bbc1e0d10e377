// An explorer view redrawn at 1600 x 1000: the phase view (X1 against X2) and
// the time view (three curves against T) of 10^6 and 10^7 steps, fitted, and
// zoomed 8 times into a wing; the same on the move, from the preview the
// window draws of a frame that follows the pointer (present/explorer/preview_curves.h);
// the phase view's curve in two halves on two threads against one; and the
// nearest sample under the pointer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/extremes.h"
#include "present/explorer/curve_drawing.h"
#include "present/explorer/nearest_sample.h"
#include "present/explorer/plot_row_source.h"
#include "present/explorer/preview_curves.h"
#include "present/explorer/view_curve.h"
#include "present/explorer/view_drawing.h"
#include "present/raster/raster_surface.h"

namespace {

constexpr std::int32_t kWidth = 1600;
constexpr std::int32_t kHeight = 1000;

// A Lorenz run with the default parameters by a plain Euler step in doubles:
// only its shape matters here, so the segments have their usual lengths.
std::shared_ptr<const TViewRun> MakeRun(std::int32_t steps) {
    auto run = std::make_shared<TViewRun>();
    run->q = 10;
    run->r = 28;
    run->b = 3;
    run->h = 0.007;
    run->lastStep = steps;
    const auto n = static_cast<std::size_t>(steps) + 1;
    run->X1.resize(n);
    run->X2.resize(n);
    run->X3.resize(n);
    double x = 0.1, y = 0.1, z = 0.1;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) * run->h;
        run->X1[k] = {x, t};
        run->X2[k] = {y, t};
        run->X3[k] = {z, t};
        const double dx = 10.0 * (y - x);
        const double dy = 28.0 * x - y - x * z;
        const double dz = x * y - 3.0 * z;
        x += run->h * dx;
        y += run->h * dy;
        z += run->h * dz;
    }
    // As a run hands them over: the plots' views fit to them.
    FindExtremes(run->X1.data(), run->X2.data(), run->X3.data(), steps, run->extremes);
    FindOverallExtremes(run->extremes);
    return run;
}

const TViewRun& Run(std::int64_t steps) {
    static const auto million = MakeRun(1000000);
    static std::shared_ptr<const TViewRun> tenMillion;
    if (steps == 1000000)
        return *million;
    if (!tenMillion)
        tenMillion = MakeRun(10000000);
    return *tenMillion;
}

// Args: steps, plot row (0 time, 1 X1 against X2), zoomed (0 fit, 1 eight
// times about a wing), moving (0 all points, 1 the preview of a frame on the
// move), exact (1: every point drawn, as before the time view was
// drawn by columns).
void BM_DrawView(benchmark::State& state) {
    const TViewRun& run = Run(state.range(0));
    const TPlotRowSource source(kPlotRows[static_cast<std::size_t>(state.range(1))]);
    std::vector<TViewCurve> curves = source.Curves(run);
    if (state.range(3) != 0) {
        std::vector<TViewCurve> preview;
        if (PreviewCurves(curves, kPreviewPoints, preview))
            curves = preview;
    }
    if (state.range(4) != 0) {
        for (TViewCurve& c : curves)
            c.summary = nullptr;
    }
    const std::vector<TViewMark> marks = source.Marks(run);
    TViewFrame frame = source.Fit(run, kWidth, kHeight);
    if (state.range(2) != 0)
        frame = frame.Zoomed(8.0, frame.Column(-8.5), frame.Row(-8.5));
    TViewPicture picture{frame, curves, marks, source.HLabel(), source.VLabel()};
    TRasterSurface surface(kWidth, kHeight);
    DrawView(surface, picture);  // the time view's blocks are made by the first draw
    for (auto _ : state) {
        DrawView(surface, picture);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_DrawView)
    ->ArgNames({"steps", "row", "zoomed", "moving", "exact"})
    ->Args({1000000, 1, 0, 0, 0})
    ->Args({1000000, 1, 1, 0, 0})
    ->Args({1000000, 0, 0, 0, 0})
    ->Args({1000000, 0, 0, 0, 1})
    ->Args({10000000, 1, 0, 0, 0})
    ->Args({10000000, 0, 0, 0, 0})
    ->Args({10000000, 0, 0, 0, 1})
    ->Args({1000000, 1, 0, 1, 0})
    ->Args({1000000, 0, 0, 1, 0})
    ->Args({10000000, 1, 0, 1, 0})
    ->Args({10000000, 0, 0, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The phase view's curve alone, in two halves on two threads (halved: 1) or
// in one, back to back in one process: what the second thread gives on the
// machine as it is.
void BM_DrawPhaseCurve(benchmark::State& state) {
    const TViewRun& run = Run(state.range(0));
    const TPlotRowSource source(kPlotRows[1]);
    const std::vector<TViewCurve> curves = source.Curves(run);
    const TViewFrame frame = source.Fit(run, kWidth, kHeight);
    const std::int64_t halvedFrom =
        state.range(1) != 0 ? kHalvedPoints : std::numeric_limits<std::int64_t>::max();
    TRasterSurface surface(kWidth, kHeight);
    for (auto _ : state) {
        DrawViewCurves(surface, frame, curves, halvedFrom);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_DrawPhaseCurve)
    ->ArgNames({"steps", "halved"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_NearestSample(benchmark::State& state) {
    const TViewRun& run = Run(1000000);
    const TPlotRowSource source(kPlotRows[1]);
    const std::vector<TViewCurve> curves = source.Curves(run);
    const TViewFrame frame = source.Fit(run, kWidth, kHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(NearestSample(curves, frame, 400.0, 300.0, 20.0));
}
BENCHMARK(BM_NearestSample)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
