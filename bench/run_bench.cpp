// A whole non-detailed run of 10^6 steps against its parts, in one program:
// the bare step loop, RunCalculation from start to end on in-memory surfaces
// of the window's design sizes, and DrawPlots alone on the same trajectory.
// The whole run should cost at most twice the bare step loop; after the
// benchmarks the program prints that ratio from the fastest CPU times seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/decimal_separator.h"
#include "core/extremes.h"
#include "core/run_calculation.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "present/listing.h"
#include "present/plots.h"
#include "present/raster_surface.h"

namespace {

constexpr std::int32_t kSteps = 1000000;

TRunParams DefaultParams() {
    return TRunParams{10.0, 28.0, 3.0, 0.007, kSteps, 0.1, 0.1, 0.1};
}

struct TArrays {
    std::unique_ptr<TSample[]> X1 = std::make_unique<TSample[]>(kSteps + 2);
    std::unique_ptr<TSample[]> X2 = std::make_unique<TSample[]>(kSteps + 2);
    std::unique_ptr<TSample[]> X3 = std::make_unique<TSample[]>(kSteps + 2);
};

// Steps 1 to kSteps of the default run into a; the arrays are written in
// full, so later passes do not fault pages in.
void StepLoop(const TRunParams& params, TArrays& a) {
    TSchemeState scheme{};
    StartScheme(params, a.X1.get(), a.X2.get(), a.X3.get(), scheme);
    scheme.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, scheme.det);
    AdvanceSteps(1, kSteps, factors, scheme, a.X1.get(), a.X2.get(), a.X3.get());
}

void ReportPerStep(benchmark::State& state) {
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(kSteps),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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

// The console output as usual, and the fastest CPU time per iteration of
// each benchmark kept for the ratio; the machine is shared, so the fastest
// repetition is the one least disturbed.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const double perIteration =
                run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.run_name.function_name;
            const auto found = fastest_.find(name);
            if (found == fastest_.end() || perIteration < found->second) {
                fastest_[name] = perIteration;
            }
        }
    }

    void PrintRatio() const {
        const auto loop = fastest_.find("BM_StepLoop");
        const auto run = fastest_.find("BM_RunCalculation");
        const auto plots = fastest_.find("BM_DrawPlots");
        if (loop == fastest_.end() || run == fastest_.end()) {
            return;
        }
        const double perStep = 1e9 / kSteps;
        std::printf("fastest CPU: step loop %.1f ns/step, run %.1f ns/step", loop->second * perStep,
                    run->second * perStep);
        if (plots != fastest_.end()) {
            std::printf(", plots %.1f ns/step (%.2f ns/point)", plots->second * perStep,
                        plots->second * perStep / 5.0);
        }
        std::printf("\nrun / step loop = %.2f (at most 2)\n", run->second / loop->second);
    }

private:
    std::map<std::string, double> fastest_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
