// K trajectories stepped in lockstep in one thread against the same K stepped
// one after another, stepping only (no listing, no hash, no plots): sweep
// neighbours r = 28, 28.1, 28.2 of the default run, 10^5 steps each. Each
// iteration times both halves back to back in this thread's CPU time; the
// "speedup" counter is their ratio (throughput in lockstep over one at a
// time, at least 1.6 for K = 2). Read its median.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "bench_support.h"
#include "core/step_lockstep.h"
#include "core/step_scheme.h"

namespace {

constexpr std::int32_t kLaneSteps = 100000;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A sweep value ready for its first step, with arrays of its own.
struct TValue {
    explicit TValue(double r) : arrays(kLaneSteps) {
        params = bench_support::DefaultParams();
        params.r = r;
        StartScheme(params, arrays.X1.get(), arrays.X2.get(), arrays.X3.get(), start);
        start.det = StepDeterminant(params.q, params.r, params.b, params.h);
        factors = MakeStepFactors(params, start.det);
    }
    TRunParams params{};
    bench_support::TArrays arrays;
    TSchemeState start{};
    TStepFactors factors;
};

void BM_LockstepOverOneAtATime(benchmark::State& state) {
    const auto lanesWanted = static_cast<std::size_t>(state.range(0));
    std::vector<TValue> values;
    values.reserve(lanesWanted);
    for (std::size_t i = 0; i < lanesWanted; ++i)
        values.emplace_back(28.0 + 0.1 * static_cast<double>(i));
    std::vector<TLockstepLane> lanes(lanesWanted);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double start = ThreadSeconds();
        for (TValue& v : values) {
            TSchemeState carried = v.start;
            AdvanceSteps(1, kLaneSteps, v.factors, carried, v.arrays.X1.get(), v.arrays.X2.get(),
                         v.arrays.X3.get());
            benchmark::DoNotOptimize(carried);
        }
        const double middle = ThreadSeconds();
        for (std::size_t i = 0; i < lanesWanted; ++i) {
            TValue& v = values[i];
            lanes[i] = {v.factors, v.start, v.arrays.X1.get(), v.arrays.X2.get(), v.arrays.X3.get(),
                        0,         {}};
        }
        AdvanceStepsLockstep(1, kLaneSteps, lanes);
        benchmark::DoNotOptimize(lanes.data());
        const double end = ThreadSeconds();
        const double trajectorySteps =
            static_cast<double>(kLaneSteps) * static_cast<double>(lanesWanted);
        state.SetIterationTime(end - start);
        state.counters["alone_ns"] = (middle - start) * 1e9 / trajectorySteps;
        state.counters["lockstep_ns"] = (end - middle) * 1e9 / trajectorySteps;
        state.counters["speedup"] = (middle - start) / (end - middle);
    }
}
BENCHMARK(BM_LockstepOverOneAtATime)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(20)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
