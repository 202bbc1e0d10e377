// The pictures of a run at 2000 x 1500 written to memory: the window's
// default run (1500 steps) and a 10^6-step run, each view (the three plots
// and the 3D view) as SVG, PDF and PNG. Counters: the file's bytes and the
// polyline points left after merging on the picture's pixels (vectors only).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include "bench_support.h"
#include "core/extremes.h"
#include "present/explorer/view3d.h"
#include "present/plots/plots.h"
#include "qtgui/painter_surface.h"
#include "qtgui/picture_export.h"
#include "qtgui/window_fonts.h"

namespace {

using bench_support::TArrays;

constexpr std::int32_t kWidth = 2000;
constexpr std::int32_t kHeight = 1500;

struct TRun {
    std::int32_t steps;
    TArrays arrays;
    TExtremes extremes{};
    TView3dScene scene;

    explicit TRun(std::int32_t n) : steps(n), arrays(n) {
        TRunParams params = bench_support::DefaultParams();
        params.steps = n;
        bench_support::StepLoop(params, arrays, n);
        FindExtremes(arrays.X1.get(), arrays.X2.get(), arrays.X3.get(), n, extremes);
        FindOverallExtremes(extremes);
        scene = SceneOf(Samples(), params.r, params.b);
    }
    TPlotSamples Samples() const {
        return {arrays.X1.get(), arrays.X2.get(), arrays.X3.get(), steps, 0.007};
    }
};

const TRun& Run(std::int32_t steps) {
    static std::map<std::int32_t, std::unique_ptr<TRun>> runs;
    std::unique_ptr<TRun>& run = runs[steps];
    if (!run)
        run = std::make_unique<TRun>(steps);
    return *run;
}

// Views 0 to 2: the plot table's rows; 3: the 3D view.
void DrawView(const TRun& run, std::int64_t view, TSurface& surface) {
    if (view < kPlotCount) {
        DrawPlot(kPlotRows[static_cast<std::size_t>(view)], run.Samples(), run.extremes, surface);
    } else {
        DrawView3d(run.scene, {}, surface);
    }
}

// Arguments: steps, view, format (TPictureFormat).
void BM_Export(benchmark::State& state) {
    const TRun& run = Run(static_cast<std::int32_t>(state.range(0)));
    const std::int64_t view = state.range(1);
    const auto format = static_cast<TPictureFormat>(state.range(2));
    qint64 bytes = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WritePicture(
            format, kWidth, kHeight, [&](TSurface& surface) { DrawView(run, view, surface); },
            buffer);
        bytes = buffer.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    if (format != TPictureFormat::kPng) {
        // The points once more on a surface that counts them.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        QPainter painter(&svg);
        TPainterSurface surface(painter, kWidth, kHeight, WindowFont(), Qt::black);
        DrawView(run, view, surface);
        surface.Finish();
        state.counters["points"] = static_cast<double>(surface.PaintedPoints());
    }
}
BENCHMARK(BM_Export)
    ->ArgNames({"steps", "view", "format"})
    ->ArgsProduct({{1500, 1000000}, {0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
