// A whole non-detailed run of 10^6 steps against its parts, in one program:
// the bare step loop, RunCalculation from start to end on in-memory surfaces
// of the window's design sizes, and DrawPlots alone on the same trajectory.
// The whole run should cost at most twice the bare step loop; after the
// benchmarks the program prints that ratio from the fastest CPU times seen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "bench_support.h"
#include "core/decimal_separator.h"
#include "core/extremes.h"
#include "present/listing.h"
#include "present/plots.h"
#include "present/raster_surface.h"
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
class TNullListing : public TListing {
public:
    void Clear() override {}
    void Append(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
};

// (b) The run from the texts to the finished plots: conversions, allocation,
// steps, extremes, three plots with their axes.
void BM_RunCalculation(benchmark::State& state) {
    const TRunTexts texts{"1000000", "10", "28", "3", "0.007", "0.1", "0.1", "0.1"};
    const TFixedSeparator separator(".");
    TNullListing listing;
    TRasterSurface timePlot(345, 249), xyPlot(618, 337), zyPlot(617, 337);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        RunCalculation(
            texts, [] { return false; }, separator, listing, timePlot, xyPlot, zyPlot);
        benchmark::DoNotOptimize(timePlot.Pixels().data());
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
BENCHMARK(BM_RunCalculation)->Unit(benchmark::kMillisecond);

// (c) The three plots of the default trajectory with their axes: five curves
// of 10^6 segments each.
void BM_DrawPlots(benchmark::State& state) {
    const TRunParams params = DefaultParams();
    TArrays a;
    StepLoop(params, a);
    TExtremes extremes{};
    FindExtremes(a.X1.get(), a.X2.get(), a.X3.get(), kSteps, extremes);
    FindOverallExtremes(extremes);
    TRasterSurface timePlot(345, 249), xyPlot(618, 337), zyPlot(617, 337);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        DrawPlots(a.X1.get(), a.X2.get(), a.X3.get(), kSteps, params.h, extremes, timePlot, xyPlot,
                  zyPlot);
        benchmark::DoNotOptimize(timePlot.Pixels().data());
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
