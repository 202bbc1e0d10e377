// The plane's costs through CliMain, lines to /dev/null, each a back-to-back
// pair in one process with the ratio as its counter (read the medians):
// one job of a plane's cells per trajectory-step against one step of the
// exact step loop, plain (at most 0.8), with the fingerprint, and with
// lambda1 (at most 1.9); the same for one job of a one-parameter sweep,
// plain and with the fingerprint; and a plane with lambda1 on --jobs 1 against
// --jobs 2 (at least 1.9 times faster) and --jobs 4 (3.6, on four free
// cores).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "cli/cli_main.h"

namespace {

int RunCli(const std::vector<std::string>& args) {
    TCliPlatform platform;
    platform.localeSeparator = [] { return std::string("."); };
    platform.cores = 1;
    std::FILE* null = std::fopen("/dev/null", "w");
    const int status = CliMain(args, platform, null, null);
    std::fclose(null);
    return status;
}

template <class TAction>
double Seconds(TAction&& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// across x up cells of steps each at the default point, r from 20 and q
// from 4 a little apart, with the extra options.
std::vector<std::string> Plane(int across, int up, int steps, std::vector<std::string> extra) {
    // q in eighths: the sweep's TO as an exact decimal.
    std::vector<std::string> args = {
        "--separator", ".",
        "--h",         "0.007",
        "--steps",     std::to_string(steps),
        "--sweep",     "r=20:" + std::to_string(20 + across - 1) + ":1",
        "--sweep",     "q=4:" + std::to_string(4 + (up - 1) * 0.125) + ":0.125"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// 100 cells of 10^4 steps (10^6 trajectory-steps, as the step loop's) on
// one job, against the step loop's 10^6 steps.
void BM_CellsOverStepLoop(benchmark::State& state) {
    const std::vector<std::vector<std::string>> kinds = {
        {}, {"--fingerprint"}, {"--lyapunov"}, {"--period"}};
    std::vector<std::string> extra = kinds[static_cast<std::size_t>(state.range(0))];
    extra.insert(extra.end(), {"--jobs", "1"});
    const std::vector<std::string> args = Plane(10, 10, 10000, extra);
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays arrays;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double loop = Seconds([&] {
            bench_support::StepLoop(params, arrays);
            benchmark::DoNotOptimize(arrays.X1[bench_support::kSteps].x);
        });
        int status = 0;
        const double cells = Seconds([&] { status = RunCli(args); });
        if (status != 0) {
            state.SkipWithError("the plane failed");
            break;
        }
        state.SetIterationTime(loop + cells);
        state.counters["loop_ns"] = loop * 1e9 / bench_support::kSteps;
        state.counters["cell_ns"] = cells * 1e9 / bench_support::kSteps;
        state.counters["ratio"] = cells / loop;
    }
}
BENCHMARK(BM_CellsOverStepLoop)
    ->ArgName("plain0_fingerprint1_lyapunov2_period3")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

// 100 values of r of 10^4 steps on one job, plain and with --fingerprint,
// against the step loop's 10^6 steps.
void BM_SweepOverStepLoop(benchmark::State& state) {
    std::vector<std::string> args = {"--separator", ".",       "--h",           "0.007",  "--steps",
                                     "10000",       "--sweep", "r=20:69.5:0.5", "--jobs", "1"};
    if (state.range(0) == 1)
        args.emplace_back("--fingerprint");
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays arrays;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double loop = Seconds([&] {
            bench_support::StepLoop(params, arrays);
            benchmark::DoNotOptimize(arrays.X1[bench_support::kSteps].x);
        });
        int status = 0;
        const double values = Seconds([&] { status = RunCli(args); });
        if (status != 0) {
            state.SkipWithError("the sweep failed");
            break;
        }
        state.SetIterationTime(loop + values);
        state.counters["loop_ns"] = loop * 1e9 / bench_support::kSteps;
        state.counters["value_ns"] = values * 1e9 / bench_support::kSteps;
        state.counters["ratio"] = values / loop;
    }
}
BENCHMARK(BM_SweepOverStepLoop)
    ->ArgName("plain0_fingerprint1")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

// 40 x 40 cells of 10^4 steps with lambda1 on one job, then on state.range(0).
void BM_PlaneJobs(benchmark::State& state) {
    const auto jobs = static_cast<int>(state.range(0));
    const auto on = [&](int n) {
        return Plane(40, 40, 10000, {"--lyapunov", "--jobs", std::to_string(n)});
    };
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        int status = 0;
        const double one = Seconds([&] { status |= RunCli(on(1)); });
        const double many = Seconds([&] { status |= RunCli(on(jobs)); });
        if (status != 0) {
            state.SkipWithError("the plane failed");
            break;
        }
        state.SetIterationTime(one + many);
        state.counters["jobs1_s"] = one;
        state.counters["jobsN_s"] = many;
        state.counters["speedup"] = one / many;
    }
}
BENCHMARK(BM_PlaneJobs)
    ->Arg(2)
    ->Arg(4)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
