// The step loop at 10^6 steps with the default parameters: the exact scheme in
// the extended format against the same scheme written in plain doubles. The
// exact loop should stay within 3.2 times the plain one.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "core/run_params.h"
#include "core/step_scheme.h"

namespace {

using bench_support::DefaultParams;
using bench_support::kSteps;
using bench_support::TArrays;

void ReportPerStep(benchmark::State& state) {
    bench_support::ReportPerStep(state);
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void ExactStepLoop(benchmark::State& state) {
    const TRunParams params = DefaultParams();
    TArrays a;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        bench_support::StepLoop(params, a);
        benchmark::DoNotOptimize(a.X1[kSteps].x);
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
BENCHMARK(ExactStepLoop)->Unit(benchmark::kMillisecond);

// The same step with every operation rounded to double: a bench-local copy,
// with the per-run factors hoisted just as the exact loop hoists them.
void PlainStepLoop(benchmark::State& state) {
    const TRunParams p = DefaultParams();
    TArrays a;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        TSample* const X1 = a.X1.get();
        TSample* const X2 = a.X2.get();
        TSample* const X3 = a.X3.get();
        X1[0] = {p.x0, 0.0};
        X2[0] = {p.y0 - ((p.h * p.x0) * p.z0), 0.0};
        X3[0] = {((p.h * p.x0) * p.y0) + p.z0, 0.0};
        const double beta = (p.b * p.h) + 1.0;
        const double onePlusH = 1.0 + p.h;
        const double qh = p.q * p.h;
        const double qhPlusOne = qh + 1.0;
        const double rh = p.r * p.h;
        const double betaOnePlusH = beta * onePlusH;
        const double betaRh = beta * rh;
        const double det = (betaOnePlusH * qhPlusOne) - (betaRh * qh);
        double xPrev = X1[0].x;
        double yRhs = X2[0].x;
        double zRhs = X3[0].x;
        for (std::int32_t k = 1; k <= kSteps; ++k) {
            const double t = static_cast<double>(k) * p.h;
            X1[k].t = t;
            X2[k].t = t;
            X3[k].t = t;
            const double x = ((betaOnePlusH * xPrev) + ((beta * yRhs) * qh)) / det;
            X1[k].x = x;
            const double y = (((beta * yRhs) * qhPlusOne) + (betaRh * xPrev)) / det;
            X2[k].x = y;
            const double z = (((onePlusH * zRhs) * qhPlusOne) - (qh * (rh * zRhs))) / det;
            X3[k].x = z;
            xPrev = x;
            yRhs = y - ((p.h * x) * z);
            zRhs = ((p.h * x) * y) + z;
        }
        benchmark::DoNotOptimize(a.X1[kSteps].x);
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
BENCHMARK(PlainStepLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
