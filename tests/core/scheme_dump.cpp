// Runs the scheme with the default parameters (q = 10, r = 28, b = 3,
// h = 0.007, x0 = y0 = z0 = 0.1) for 10^5 steps, or as many as the first
// argument says, and prints a fingerprint of every stored bit: the
// determinant, a few samples in full, and two 64-bit hashes over all samples
// and carried values. Built once against each extended backend; the two
// outputs must be the same text.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/run_params.h"
#include "core/sample.h"
#include "core/step_scheme.h"

namespace {

// FNV-1a and a multiply-rotate mix side by side: two unrelated 64-bit sums,
// so that a chance collision of both is out of the question.
class TFingerprint {
public:
    void Add(double v) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            fnv_ = (fnv_ ^ ((bits >> (8 * i)) & 0xFF)) * 0x100000001B3u;
        }
        mix_ = (mix_ ^ bits) * 0x9E3779B97F4A7C15u;
        mix_ = (mix_ << 31) | (mix_ >> 33);
    }
    std::uint64_t Fnv() const { return fnv_; }
    std::uint64_t Mix() const { return mix_; }

private:
    std::uint64_t fnv_ = 0xCBF29CE484222325u;
    std::uint64_t mix_ = 0;
};

void PrintSample(const char* name, std::int32_t k, const TSample& s) {
    std::printf("%s[%" PRId32 "] x=%.17g t=%.17g\n", name, k, s.x, s.t);
}

}  // namespace

int main(int argc, char** argv) {
    const long requested = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    if (requested < 1 || requested > 100000000) {
        std::fprintf(stderr, "step count must lie between 1 and 10^8\n");
        return 2;
    }
    const auto steps = static_cast<std::int32_t>(requested);
    const TRunParams params{10.0, 28.0, 3.0, 0.007, steps, 0.1, 0.1, 0.1};
    std::vector<TSample> X1(static_cast<std::size_t>(steps) + 2);
    std::vector<TSample> X2(X1.size());
    std::vector<TSample> X3(X1.size());

    TFingerprint fingerprint;
    TSchemeState state{};
    try {
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        const TStepFactors factors = MakeStepFactors(params, state.det);
        for (std::int32_t k = 1; k <= steps; ++k) {
            AdvanceStep(k, factors, state, X1.data(), X2.data(), X3.data());
            fingerprint.Add(state.yRhs);
            fingerprint.Add(state.zRhs);
        }
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    for (std::int32_t k = 0; k <= steps; ++k) {
        for (const TSample* s : {&X1[k], &X2[k], &X3[k]}) {
            fingerprint.Add(s->x);
            fingerprint.Add(s->t);
        }
    }

    std::printf("det=%.17g\n", state.det);
    for (const std::int32_t k : {0, 1, 2, 3, 1500, steps}) {
        if (k > steps)
            continue;
        PrintSample("X1", k, X1[k]);
        PrintSample("X2", k, X2[k]);
        PrintSample("X3", k, X3[k]);
    }
    std::printf("steps=%" PRId32 " fnv=%016" PRIx64 " mix=%016" PRIx64 "\n", steps,
                fingerprint.Fnv(), fingerprint.Mix());
    return 0;
}
