// The portable soft-float step loop against the x87 one in the same process:
// each iteration steps the default run of 10^6 steps on the x87 unit and then
// on the soft-float, timing each in this thread's CPU time, so that a machine
// whose speed drifts slows both halves of a pair alike. The "ratio" counter is
// soft over x87 for the pair; read its median (at most 5). Before timing, the
// two loops must have given the same samples.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <ctime>

#include "bench/portable_step_loop.h"
#include "bench_support.h"

namespace {

using bench_support::kSteps;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool SameSamples(const bench_support::TArrays& a, const bench_support::TArrays& b) {
    const auto bytes = sizeof(TSample) * (kSteps + 1);
    return std::memcmp(a.X1.get(), b.X1.get(), bytes) == 0 &&
           std::memcmp(a.X2.get(), b.X2.get(), bytes) == 0 &&
           std::memcmp(a.X3.get(), b.X3.get(), bytes) == 0;
}

void BM_PortableOverX87StepLoop(benchmark::State& state) {
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays x87;
    bench_support::TArrays soft;
    bench_support::StepLoop(params, x87);
    PortableStepLoop(params, soft.X1.get(), soft.X2.get(), soft.X3.get(), kSteps);
    if (!SameSamples(x87, soft)) {
        state.SkipWithError("the soft-float gave other samples than the x87 unit");
        return;
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double start = ThreadSeconds();
        bench_support::StepLoop(params, x87);
        benchmark::DoNotOptimize(x87.X1[kSteps].x);
        const double middle = ThreadSeconds();
        PortableStepLoop(params, soft.X1.get(), soft.X2.get(), soft.X3.get(), kSteps);
        benchmark::DoNotOptimize(soft.X1[kSteps].x);
        const double end = ThreadSeconds();
        state.SetIterationTime(end - start);
        state.counters["x87_ns_per_step"] = (middle - start) * 1e9 / kSteps;
        state.counters["soft_ns_per_step"] = (end - middle) * 1e9 / kSteps;
        state.counters["ratio"] = (end - middle) / (middle - start);
    }
}
BENCHMARK(BM_PortableOverX87StepLoop)
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
