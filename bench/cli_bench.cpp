// vitrell-cli's costs, through CliMain as the program runs them, output to
// /dev/null or a scratch folder: a sweep of 400 values of 10^5 steps on one
// job and on two (two cores should make it at least 1.8 times faster: its
// speedup counter), the CSV of a 10^7-step trajectory, and the three PNGs of
// a 10^6-step run against the same run without them; --lyapunov on a 10^6-step
// run against the plain run (at most 2 times its cost), and on the 400 x 10^5
// sweep against the plain sweep (at most 2.5 times), each a back-to-back pair
// with the ratio as its counter. Each is one iteration a repetition; read the
// medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "bench_support.h"
#include "cli/cli_main.h"
#include "cli/qt_pictures.h"

namespace {

TQtPictureWriter* gPictures = nullptr;

int RunCli(const std::vector<std::string>& args) {
    TCliPlatform platform;
    platform.localeSeparator = [] { return std::string("."); };
    platform.pictures = []() -> TPictureWriter& { return *gPictures; };
    platform.cores = 2;
    std::FILE* null = std::fopen("/dev/null", "w");
    const int status = CliMain(args, platform, null, null);
    std::fclose(null);
    return status;
}

const std::vector<std::string> kPointTexts = {"--separator", ".",    "--h", "0.007", "--x0",
                                              "0.1",         "--y0", "0.1", "--z0",  "0.1"};

std::vector<std::string> With(std::vector<std::string> more) {
    std::vector<std::string> args = kPointTexts;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::filesystem::path Scratch() {
    const auto path = std::filesystem::temp_directory_path() / "vitrell_cli_bench";
    std::filesystem::create_directories(path);
    return path;
}

// 400 values of r from 20 to 59.9, each run of 10^5 steps, on one job and
// then on two, back to back in each repetition: the "speedup" counter is the
// ratio of the pair, so a machine that slows down between repetitions shifts
// both halves alike. Read the median.
double SweepSeconds(int jobs) {
    const auto args =
        With({"--steps", "100000", "--sweep", "r=20:59.9:0.1", "--jobs", std::to_string(jobs)});
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCli(args);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

void BM_Sweep400x1e5(benchmark::State& state) {
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double one = SweepSeconds(1);
        const double two = SweepSeconds(2);
        if (one < 0.0 || two < 0.0) {
            state.SkipWithError("the sweep failed");
            break;
        }
        state.SetIterationTime(one + two);
        state.counters["jobs1_s"] = one;
        state.counters["jobs2_s"] = two;
        state.counters["speedup"] = one / two;
    }
}
BENCHMARK(BM_Sweep400x1e5)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_Trajectory1e7(benchmark::State& state) {
    const auto file = (Scratch() / "trajectory.csv").string();
    const auto args = With({"--steps", "10000000", "--trajectory", file});
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        if (RunCli(args) != 0)
            state.SkipWithError("the run failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_Trajectory1e7)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The same 10^6-step run without any file: what --trajectory and --plots add.
void BM_Run1e6(benchmark::State& state) {
    const auto args = With({"--steps", std::to_string(state.range(0))});
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        if (RunCli(args) != 0)
            state.SkipWithError("the run failed");
    }
}
BENCHMARK(BM_Run1e6)->Arg(1000000)->Arg(10000000)->Iterations(1)->Repetitions(3)->Unit(
    benchmark::kMillisecond);

void BM_Plots1e6(benchmark::State& state) {
    const auto args = With({"--steps", "1000000", "--plots", Scratch().string()});
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        if (RunCli(args) != 0)
            state.SkipWithError("the run failed");
    }
}
BENCHMARK(BM_Plots1e6)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

double Seconds(const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCli(args);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

// The same command without and with the options added, back to back;
// "ratio" is the second over the first, its time in the counter named.
void MeasurePair(benchmark::State& state, const std::vector<std::string>& args,
                 const std::vector<std::string>& added = {"--lyapunov"},
                 const char* name = "lyapunov_s") {
    std::vector<std::string> measured = args;
    measured.insert(measured.end(), added.begin(), added.end());
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const double plain = Seconds(args);
        const double with = Seconds(measured);
        if (plain < 0.0 || with < 0.0) {
            state.SkipWithError("a run failed");
            break;
        }
        state.SetIterationTime(plain + with);
        state.counters["plain_s"] = plain;
        state.counters[name] = with;
        state.counters["ratio"] = with / plain;
    }
}

// A plain run of 10^6 steps, no file asked for, against the exact step loop
// over the same steps, back to back: "ratio" is the run over the loop.
void BM_RunOverStepLoop1e6(benchmark::State& state) {
    const auto args = With({"--steps", std::to_string(bench_support::kSteps)});
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays arrays;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        const auto start = std::chrono::steady_clock::now();
        bench_support::StepLoop(params, arrays);
        benchmark::DoNotOptimize(arrays.X1[bench_support::kSteps].x);
        const std::chrono::duration<double> loop = std::chrono::steady_clock::now() - start;
        const double run = Seconds(args);
        if (run < 0.0) {
            state.SkipWithError("the run failed");
            break;
        }
        state.SetIterationTime(loop.count() + run);
        state.counters["loop_s"] = loop.count();
        state.counters["run_s"] = run;
        state.counters["ratio"] = run / loop.count();
    }
}
BENCHMARK(BM_RunOverStepLoop1e6)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// What --plots adds to a run of 10^6 steps, drawn beside the steps.
void BM_PlotsOverRun1e6(benchmark::State& state) {
    MeasurePair(state, With({"--steps", "1000000"}), {"--plots", Scratch().string()}, "plots_s");
}
BENCHMARK(BM_PlotsOverRun1e6)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_Lyapunov1e6(benchmark::State& state) {
    MeasurePair(state, With({"--steps", "1000000"}));
}
BENCHMARK(BM_Lyapunov1e6)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_SweepLyapunov400x1e5(benchmark::State& state) {
    MeasurePair(state, With({"--steps", "100000", "--sweep", "r=20:59.9:0.1", "--jobs", "2"}));
}
BENCHMARK(BM_SweepLyapunov400x1e5)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The LR orbit at the classic parameters found at h = 0.001 and at three
// halvings, then extrapolated: at most 2 s.
void BM_OrbitLRExtrapolate(benchmark::State& state) {
    const std::vector<std::string> args = {
        "--separator",        ".",   "--q",   "10",      "--r", "28",           "--b",
        "2.6666666666666667", "--h", "0.001", "--orbit", "LR",  "--extrapolate"};
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        if (RunCli(args) != 0)
            state.SkipWithError("no orbit");
    }
}
BENCHMARK(BM_OrbitLRExtrapolate)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The spectrum over t = 2 10^4 at h = 0.002 and three halvings, 1.5 10^8
// steps in all on four threads: at most 60 s on two cores (run it under
// taskset -c 0,1).
void BM_LyapunovExtrapolate2e4(benchmark::State& state) {
    const std::vector<std::string> args = {
        "--separator", ".",        "--q",        "10",
        "--r",         "28",       "--b",        "2.6666666666666667",
        "--h",         "0.002",    "--x0",       "1",
        "--y0",        "1",        "--z0",       "1",
        "--steps",     "10000000", "--lyapunov", "--extrapolate"};
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        if (RunCli(args) != 0)
            state.SkipWithError("the runs failed");
    }
}
BENCHMARK(BM_LyapunovExtrapolate2e4)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    TQtPictureWriter pictures;
    gPictures = &pictures;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Scratch());
    return 0;
}
