// What the benchmark programs share: the default run of 10^6 steps, its three
// sample arrays, the step loop over them, the per-step counter, and a console
// reporter that keeps the fastest time of each benchmark and prints the ratio
// of two of them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/run_params.h"
#include "core/step_scheme.h"

namespace bench_support {

inline constexpr std::int32_t kSteps = 1000000;

// The window's default run at kSteps steps.
inline TRunParams DefaultParams() {
    return TRunParams{10.0, 28.0, 3.0, 0.007, kSteps, 0.1, 0.1, 0.1};
}

// The three trajectories of a run of the given steps (kSteps by default),
// allocated once.
struct TArrays {
    explicit TArrays(std::int32_t steps = kSteps)
        : X1(std::make_unique<TSample[]>(steps + 2)),
          X2(std::make_unique<TSample[]>(steps + 2)),
          X3(std::make_unique<TSample[]>(steps + 2)) {}
    std::unique_ptr<TSample[]> X1;
    std::unique_ptr<TSample[]> X2;
    std::unique_ptr<TSample[]> X3;
};

// Steps 1 to steps of params into a, which holds at least that many; the
// arrays are written in full, so later passes do not fault pages in.
inline void StepLoop(const TRunParams& params, TArrays& a, std::int32_t steps = kSteps) {
    TSchemeState scheme{};
    StartScheme(params, a.X1.get(), a.X2.get(), a.X3.get(), scheme);
    scheme.det = StepDeterminant(params.q, params.r, params.b, params.h);
    const TStepFactors factors = MakeStepFactors(params, scheme.det);
    AdvanceSteps(1, steps, factors, scheme, a.X1.get(), a.X2.get(), a.X3.get());
}

// The time per step of an iteration of the given number of steps.
inline void ReportPerStep(benchmark::State& state, std::int64_t steps = kSteps) {
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(steps),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The console output as usual, and the fastest CPU and wall time per
// iteration of each benchmark kept; the machine is shared, so the fastest
// repetition is the one least disturbed. PrintRatio prints the measured
// benchmark's fastest time over the base one's under the given label.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    TRatioReporter(std::string base, std::string measured, std::string label)
        : base_(std::move(base)), measured_(std::move(measured)), label_(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const auto n = static_cast<double>(run.iterations);
            Keep(cpu_, run.run_name.function_name, run.cpu_accumulated_time / n);
            Keep(wall_, run.run_name.function_name, run.real_accumulated_time / n);
        }
    }

    // The fastest CPU or wall seconds per iteration of a benchmark, if it ran.
    std::optional<double> FastestCpu(const std::string& name) const { return Find(cpu_, name); }
    std::optional<double> FastestWall(const std::string& name) const { return Find(wall_, name); }

    // Whether both benchmarks of the ratio ran.
    bool HasRatio() const { return FastestCpu(base_) && FastestCpu(measured_); }

    // "<label> = <cpu ratio> (at most <limit>)", or with the wall ratio too
    // "<label> = <cpu ratio> CPU, <wall ratio> wall (at most <limit>)".
    void PrintRatio(bool withWall, int limit) const {
        if (!HasRatio()) {
            return;
        }
        std::printf("%s = %.2f", label_.c_str(), *FastestCpu(measured_) / *FastestCpu(base_));
        if (withWall) {
            std::printf(" CPU, %.2f wall", *FastestWall(measured_) / *FastestWall(base_));
        }
        std::printf(" (at most %d)\n", limit);
    }

private:
    using TFastest = std::map<std::string, double>;

    static void Keep(TFastest& fastest, const std::string& name, double value) {
        const auto found = fastest.find(name);
        if (found == fastest.end() || value < found->second) {
            fastest[name] = value;
        }
    }

    static std::optional<double> Find(const TFastest& fastest, const std::string& name) {
        const auto found = fastest.find(name);
        if (found == fastest.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    std::string base_;
    std::string measured_;
    std::string label_;
    TFastest cpu_;
    TFastest wall_;
};

}  // namespace bench_support
