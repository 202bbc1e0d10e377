// The 3D view of the window's default run redrawn at 1600 x 1000: 10^6 and
// 10^7 steps, orthographic and perspective, one colour and the time ramp;
// and 10^7 steps of a step ten times finer (the same stretch of time as 10^6
// default steps), where many points fall on the pixel before and are merged.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "bench_support.h"
#include "present/explorer/view3d.h"
#include "present/raster/raster_surface.h"

namespace {

using bench_support::TArrays;

constexpr std::int32_t kWidth = 1600;
constexpr std::int32_t kHeight = 1000;

// The run's samples by the window's scheme, made once per (steps, h).
const TArrays& Run(std::int32_t steps, double h) {
    static std::map<std::pair<std::int32_t, double>, std::unique_ptr<TArrays>> runs;
    std::unique_ptr<TArrays>& run = runs[{steps, h}];
    if (!run) {
        run = std::make_unique<TArrays>(steps);
        TRunParams params = bench_support::DefaultParams();
        params.h = h;
        bench_support::StepLoop(params, *run, steps);
    }
    return *run;
}

// Arguments: steps, h in 10^-4, perspective, time colours.
void BM_View3d(benchmark::State& state) {
    const auto steps = static_cast<std::int32_t>(state.range(0));
    const double h = static_cast<double>(state.range(1)) * 1e-4;
    const TArrays& run = Run(steps, h);
    const TView3dScene scene =
        SceneOf({run.X1.get(), run.X2.get(), run.X3.get(), steps, h}, 28.0, 3.0);
    const TView3dLook look{{35.0, 20.0, state.range(2) != 0}, state.range(3) != 0};
    TRasterSurface surface(kWidth, kHeight);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawView3d(scene, look, surface);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_View3d)
    ->ArgNames({"steps", "h_e4", "perspective", "ramp"})
    ->Args({1000000, 70, 0, 0})
    ->Args({1000000, 70, 1, 0})
    ->Args({1000000, 70, 0, 1})
    ->Args({10000000, 70, 0, 0})
    ->Args({10000000, 70, 1, 1})
    ->Args({10000000, 7, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The replay's tail over a drawn view: what each frame of a replay adds.
void BM_Replay3d(benchmark::State& state) {
    const TArrays& run = Run(1000000, 0.007);
    const TView3dScene scene =
        SceneOf({run.X1.get(), run.X2.get(), run.X3.get(), 1000000, 0.007}, 28.0, 3.0);
    TRasterSurface surface(kWidth, kHeight);
    DrawView3d(scene, {}, surface);
    std::int64_t step = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawReplay3d(scene, {}, step, surface);
        step = (step + 997) % 1000000;
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_Replay3d)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
