// The three plots of a 10^6-step trajectory on in-memory surfaces of the
// window's design sizes, and the cost of one line: a line reaching out to
// 2^31 - 1 must cost no more than one across the surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/extremes.h"
#include "core/sample.h"
#include "present/plots/plots.h"
#include "present/raster/raster_surface.h"

namespace {

constexpr std::int32_t kSteps = 1000000;

// A Lorenz trajectory with the default parameters, by a plain Euler step in
// doubles: only its shape matters here, so the segments have their usual
// lengths.
struct TBenchTrajectory {
    std::vector<TSample> X1, X2, X3;
    TExtremes extremes{};
    double h = 0.007;

    TBenchTrajectory() : X1(kSteps + 2), X2(kSteps + 2), X3(kSteps + 2) {
        double x = 0.1, y = 0.1, z = 0.1;
        for (std::int32_t k = 0; k <= kSteps; ++k) {
            const double t = k * h;
            X1[static_cast<std::size_t>(k)] = {x, t};
            X2[static_cast<std::size_t>(k)] = {y, t};
            X3[static_cast<std::size_t>(k)] = {z, t};
            const double dx = 10.0 * (y - x);
            const double dy = 28.0 * x - y - x * z;
            const double dz = x * y - 8.0 / 3.0 * z;
            x += h * dx;
            y += h * dy;
            z += h * dz;
        }
        FindExtremes(X1.data(), X2.data(), X3.data(), kSteps, extremes);
        FindOverallExtremes(extremes);
    }
};

const TBenchTrajectory& Trajectory() {
    static const TBenchTrajectory trajectory;
    return trajectory;
}

// How a raster takes a batch of points: its own loops as the plots hint
// them, the operations one by one, or its own loops under one hint for every
// curve. The last three show what the batch loops and each hint save.
enum TBatchDrawing : std::int64_t { kHinted, kOneByOne, kNeverRuns, kAlwaysRuns };

class TBenchSurface : public TRasterSurface {
public:
    TBenchSurface(std::int32_t width, std::int32_t height, TBatchDrawing drawing)
        : TRasterSurface(width, height), drawing_(drawing) {}
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        switch (drawing_) {
            case kHinted:
                TRasterSurface::PolylineTo(points, color, hint);
                break;
            case kOneByOne:
                TSurface::PolylineTo(points, color, hint);  // NOLINT(bugprone-parent-virtual-call)
                break;
            case kNeverRuns:
                TRasterSurface::PolylineTo(points, color, TPolylineHint::kAnyCourse);
                break;
            case kAlwaysRuns:
                TRasterSurface::PolylineTo(points, color, TPolylineHint::kColumnRuns);
                break;
        }
    }

private:
    TBatchDrawing drawing_;
};

// All three plots with their axes; the counter gives the time per segment
// (five curves of 10^6 segments each). The argument is the TBatchDrawing.
void BM_DrawPlots1e6(benchmark::State& state) {
    const TBenchTrajectory& t = Trajectory();
    const auto drawing = static_cast<TBatchDrawing>(state.range(0));
    std::vector<TBenchSurface> rasters;
    std::vector<TSurface*> surfaces;
    rasters.reserve(kPlotRows.size());
    for (const TPlotRow& row : kPlotRows)
        surfaces.push_back(&rasters.emplace_back(row.size.width, row.size.height, drawing));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawPlots({t.X1.data(), t.X2.data(), t.X3.data(), kSteps, t.h}, t.extremes, surfaces);
        benchmark::DoNotOptimize(rasters[0].Pixels().data());
    }
    state.counters["per_segment"] = benchmark::Counter(
        double{RunCurves()} * kSteps,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPlots1e6)
    ->ArgName("drawing")
    ->Arg(kHinted)
    ->Arg(kOneByOne)
    ->Arg(kNeverRuns)
    ->Arg(kAlwaysRuns)
    ->Unit(benchmark::kMillisecond);

// Each plot alone, as the run shares them out between its thread and the
// helper; the argument is its row in the plot table.
void BM_DrawOnePlot1e6(benchmark::State& state) {
    const TBenchTrajectory& t = Trajectory();
    const TPlotRow& row = kPlotRows[static_cast<std::size_t>(state.range(0))];
    TRasterSurface surface(row.size.width, row.size.height);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawPlot(row, {t.X1.data(), t.X2.data(), t.X3.data(), kSteps, t.h}, t.extremes, surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawOnePlot1e6)
    ->ArgName("plot")
    ->DenseRange(0, kPlotCount - 1)
    ->Unit(benchmark::kMillisecond);

// One line from (0, 0) to (x, 5) on a 618 x 337 surface, x the argument:
// 2^31 - 1 reaches far beyond the surface, and only the 618 pixels on it are
// walked; 617 covers the same pixels with the line wholly on the surface. The
// first must not take longer than the second.
void BM_Segment(benchmark::State& state) {
    const auto x = static_cast<std::int32_t>(state.range(0));
    TRasterSurface surface(618, 337);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        surface.MoveTo(0, 0);
        surface.LineTo(x, 5);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_Segment)->Arg(std::numeric_limits<std::int32_t>::max())->Arg(617);

}  // namespace

BENCHMARK_MAIN();
