// A whole non-detailed run of 10^6 steps against its parts, in one program:
// the bare step loop, RunCalculation from start to end on in-memory surfaces
// of the window's design sizes (in one thread, and with the helper thread
// the window lends it: pages populated ahead, the time plot drawn aside), and
// DrawPlots alone on the same trajectory. The whole run should cost at most
// 1.5 times the bare step loop in wall time; after the benchmarks the program
// prints the one-thread run's ratio from the fastest CPU times seen (the
// helper's work is not in the run thread's CPU time: read its wall time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bench_support.h"
#include "core/decimal_separator.h"
#include "core/extremes.h"
#include "present/listing/listing.h"
#include "present/plots/plots.h"
#include "present/plots/row_rasters.h"
#include "present/raster/raster_surface.h"
#include "run/run_calculation.h"

namespace {

using bench_support::DefaultParams;
using bench_support::kSteps;
using bench_support::ReportPerStep;
using bench_support::StepLoop;
using bench_support::TArrays;

// (a) The steps alone, on arrays allocated once.
void BM_StepLoop(benchmark::State& state) {
    const TRunParams params = DefaultParams();
    TArrays a;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        StepLoop(params, a);
        benchmark::DoNotOptimize(a.X1[kSteps].x);
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

// Drops every line; the non-detailed run writes only the final block.
class TDroppingListing : public TListing {
public:
    void Clear() override {}
    void Append(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

// (b) The run from the texts to the finished plots: conversions, allocation,
// steps, extremes, three plots with their axes.
void RunCalculationLoop(benchmark::State& state, bool helper) {
    const TRunTexts texts{"1000000", "10", "28", "3", "0.007", "0.1", "0.1", "0.1"};
    const TFixedSeparator separator(".");
    TDroppingListing listing;
    TRowRasters plots;
    TRunSupport support;
    support.helper = helper;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        RunCalculation(
            texts, [] { return false; }, separator, listing, plots.Surfaces(), support);
        benchmark::DoNotOptimize(plots[0].Pixels().data());
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
void BM_RunCalculation(benchmark::State& state) {
    RunCalculationLoop(state, false);
}
BENCHMARK(BM_RunCalculation)->Unit(benchmark::kMillisecond);

// (b') The same with the helper thread, in wall time.
void BM_RunCalculationWithHelper(benchmark::State& state) {
    RunCalculationLoop(state, true);
}
BENCHMARK(BM_RunCalculationWithHelper)->Unit(benchmark::kMillisecond)->UseRealTime();

// (c) The three plots of the default trajectory with their axes: five curves
// of 10^6 segments each.
void BM_DrawPlots(benchmark::State& state) {
    const TRunParams params = DefaultParams();
    TArrays a;
    StepLoop(params, a);
    TExtremes extremes{};
    FindExtremes(a.X1.get(), a.X2.get(), a.X3.get(), kSteps, extremes);
    FindOverallExtremes(extremes);
    TRowRasters plots;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawPlots({a.X1.get(), a.X2.get(), a.X3.get(), kSteps, params.h}, extremes,
                  plots.Surfaces());
        benchmark::DoNotOptimize(plots[0].Pixels().data());
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
    state.counters["ns_per_point"] = benchmark::Counter(
        5.0 * kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawPlots)->Unit(benchmark::kMillisecond);

// The fastest CPU times per step of the three benchmarks, then the ratio of
// run to step loop.
void PrintSummary(const bench_support::TRatioReporter& reporter) {
    const auto loop = reporter.FastestCpu("BM_StepLoop");
    const auto run = reporter.FastestCpu("BM_RunCalculation");
    const auto plots = reporter.FastestCpu("BM_DrawPlots");
    if (!loop || !run) {
        return;
    }
    const double perStep = 1e9 / kSteps;
    std::printf("fastest CPU: step loop %.1f ns/step, run %.1f ns/step", *loop * perStep,
                *run * perStep);
    if (plots) {
        std::printf(", plots %.1f ns/step (%.2f ns/point)", *plots * perStep,
                    *plots * perStep / 5.0);
    }
    std::printf("\n");
    reporter.PrintRatio(false, 2);
    const auto loopWall = reporter.FastestWall("BM_StepLoop");
    const auto helped = reporter.FastestWall("BM_RunCalculationWithHelper");
    if (loopWall && helped) {
        std::printf("run with helper / step loop, wall = %.2f (at most 1.5)\n",
                    *helped / *loopWall);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench_support::TRatioReporter reporter("BM_StepLoop", "BM_RunCalculation", "run / step loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
