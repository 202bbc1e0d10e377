// The cost of the extended real behind TExtended: the default step loop over
// 10^6 steps, and each operation on its own over operands of the sizes a run
// meets. Built twice where long double is x87: extended_bench on the x87 unit
// and extended_bench_portable on the soft-float; the portable step should
// stay within 5 times the x87 one (portable_step_bench times the two in one
// process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "core/extended.h"
#include "core/run_params.h"
#include "core/step_scheme.h"

namespace {

using bench_support::kSteps;

// Each iteration restarts from the same initial scheme and overwrites the same arrays, so all
// iterations do identical work. The determinant and the factors are made inside the timed loop
// too, but once per 10^6 steps, so they barely weigh on the time per step.
void StepLoop(benchmark::State& state) {
    const TRunParams params = bench_support::DefaultParams();
    const bench_support::TArrays a;
    TSample* const X1 = a.X1.get();
    TSample* const X2 = a.X2.get();
    TSample* const X3 = a.X3.get();
    for (auto _ : state) {
        // The loop variable is otherwise unused; the cast keeps compilers from warning about it.
        static_cast<void>(_);
        TSchemeState scheme{};
        StartScheme(params, X1, X2, X3, scheme);
        // Needed before MakeStepFactors, which takes the determinant as an argument.
        scheme.det = StepDeterminant(params.q, params.r, params.b, params.h);
        const TStepFactors factors = MakeStepFactors(params, scheme.det);
        for (std::int32_t k = 1; k <= kSteps; ++k) {
            AdvanceStep(k, factors, scheme, X1, X2, X3);
        }
        // Index kSteps is in range because TArrays allocates steps + 2 samples. Using the last
        // sample and then clobbering memory keeps the optimizer from dropping the stores of the
        // loop.
        benchmark::DoNotOptimize(X1[kSteps].x);
        benchmark::ClobberMemory();
    }
    bench_support::ReportPerStep(state);
}
BENCHMARK(StepLoop)->Unit(benchmark::kMillisecond);

// Operands like a run's: a trajectory's values and products of them and h.
constexpr std::size_t kOperands = 1024;

// The seed is fixed, so every call returns the same sequence and runs stay comparable; Binary
// counts on this too.
std::vector<double> RunLikeDoubles() {
    std::vector<double> values(kOperands);
    std::uint64_t seed = 0x243F6A8885A308D3u;
    for (double& v : values) {
        // A linear congruential step; the unsigned product wraps modulo 2^64, which is well
        // defined.
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The shift leaves 53 bits, which a double holds exactly, so the scaled value cannot round
        // up to 1.
        const auto unit = static_cast<double>(seed >> 11) * 0x1.0p-53;  // [0, 1)
        // Maps [0, 1) to about -15 to 35, with both signs present: 0.5 becomes (0.5 - 0.3) * 50 =
        // 10.
        v = (unit - 0.3) * 50.0;
    }
    return values;
}

std::vector<TExtended> RunLikeExtendeds() {
    const std::vector<double> doubles = RunLikeDoubles();
    std::vector<TExtended> values(doubles.size());
    const TExtended h = TExtended::FromDouble(0.007);
    // The product is formed in TExtended, not in double, so it can carry more significant bits
    // than a double has. The results lie between about -0.105 and 0.245.
    std::transform(doubles.begin(), doubles.end(), values.begin(),
                   [h](double v) { return TExtended::FromDouble(v) * h; });
    return values;
}

// The rate is operations per second over all iterations, and kInvert turns it into seconds per
// operation: 1024 operations in 2.048 microseconds give 2e-9, which the console shows as 2n.
void ReportPerOperation(benchmark::State& state) {
    state.counters["ns_per_op"] = benchmark::Counter(
        static_cast<double>(kOperands),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One operation over all operand pairs; results go to memory so that none
// is dropped, and the operations are independent of one another.
template <class TOperation>
void Binary(benchmark::State& state, TOperation operation) {
    const std::vector<TExtended> a = RunLikeExtendeds();
    std::vector<TExtended> b = RunLikeExtendeds();
    // Both vectors start out equal, so without the rotation every subtraction would give 0 and
    // every division 1. Now a[0] meets the former b[7], and the last seven elements of a meet the
    // first seven of b.
    std::rotate(b.begin(), b.begin() + 7, b.end());
    std::vector<TExtended> result(kOperands);
    for (auto _ : state) {
        static_cast<void>(_);
        for (std::size_t i = 0; i < kOperands; ++i)
            result[i] = operation(a[i], b[i]);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    ReportPerOperation(state);
}

void Add(benchmark::State& state) {
    Binary(state, [](TExtended x, TExtended y) { return x + y; });
}
void Subtract(benchmark::State& state) {
    Binary(state, [](TExtended x, TExtended y) { return x - y; });
}
void Multiply(benchmark::State& state) {
    Binary(state, [](TExtended x, TExtended y) { return x * y; });
}
void Divide(benchmark::State& state) {
    Binary(state, [](TExtended x, TExtended y) { return x / y; });
}
BENCHMARK(Add);
BENCHMARK(Subtract);
BENCHMARK(Multiply);
BENCHMARK(Divide);

void ToDouble(benchmark::State& state) {
    const std::vector<TExtended> a = RunLikeExtendeds();
    std::vector<double> result(kOperands);
    for (auto _ : state) {
        static_cast<void>(_);
        for (std::size_t i = 0; i < kOperands; ++i)
            result[i] = Dbl(a[i]);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    ReportPerOperation(state);
}
BENCHMARK(ToDouble);

void FromDouble(benchmark::State& state) {
    const std::vector<double> a = RunLikeDoubles();
    std::vector<TExtended> result(kOperands);
    for (auto _ : state) {
        static_cast<void>(_);
        for (std::size_t i = 0; i < kOperands; ++i)
            result[i] = TExtended::FromDouble(a[i]);
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    ReportPerOperation(state);
}
BENCHMARK(FromDouble);

void FromInt(benchmark::State& state) {
    std::vector<TExtended> result(kOperands);
    for (auto _ : state) {
        static_cast<void>(_);
        for (std::size_t i = 0; i < kOperands; ++i) {
            // Runs from -300000 at i = 0 to 699471 at i = 1023, changing sign between i = 307
            // (-61) and i = 308 (916), so both signs are converted.
            result[i] = TExtended::FromInt(static_cast<std::int64_t>(i) * 977 - 300000);
        }
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    ReportPerOperation(state);
}
BENCHMARK(FromInt);

void TruncToInt64(benchmark::State& state) {
    std::vector<TExtended> a = RunLikeExtendeds();
    const TExtended scale = TExtended::FromInt(1000);
    // Unscaled, the operands are all below 1 in magnitude and would truncate to 0. Times 1000 they
    // span about -105 to 245; this happens before the timed loop, so only the truncation is
    // measured.
    std::transform(a.begin(), a.end(), a.begin(), [scale](TExtended v) { return v * scale; });
    std::vector<std::int64_t> result(kOperands);
    for (auto _ : state) {
        static_cast<void>(_);
        for (std::size_t i = 0; i < kOperands; ++i)
            result[i] = a[i].TruncToInt64();
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    ReportPerOperation(state);
}
BENCHMARK(TruncToInt64);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
