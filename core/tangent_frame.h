// Three tangent vectors carried along a trajectory by the tangent map of the
// step, reorthonormalised by modified Gram-Schmidt every few steps: the
// standard method. The lengths taken out at each reorthonormalisation are the
// diagonal of R in the QR factorisation of DF...DF Q, and their logarithms
// summed give the exponents. The samples come from the caller, so that a run
// whose trajectory is stored and one stepped a slice at a time carry the
// vectors by the very same operations.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "core/lyapunov.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "core/tangent_map.h"

// x, y, z of the sample a step starts from.
struct TOldSample {
    double x, y, z;
};

// The frame's constants and helpers, out of the way of the names around.
namespace tangent_frame {

// The lengths are multiplied up and their logarithm taken only when a product
// leaves [1e-100, 1e100] or an estimate is due, in place of three logarithms
// per reorthonormalisation. A block longer than one step has lengths within
// 1e6 of 1, and no single step of a run that succeeded stretches by anything
// near 1e200, so a product cannot overflow between two checks.
inline constexpr double kProductHigh = 1e100;
inline constexpr double kProductLow = 1e-100;

// Steps between two reorthonormalisations. Gram-Schmidt is a chain of three
// square roots and divisions that waits on itself: after every step the
// spectrum of 10^6 default steps took 62 ms, twice the exact steps, against
// 11 ms in blocks, and --lyapunov costs 1.13-1.18 times the plain run instead
// of 2.4 (cli_bench BM_Lyapunov1e6, December 2026). The block doubles up to
// kMostSteps while the lengths over it stay within a factor kCalm of each
// other and of 1, and halves, down to one step, when they part by more than
// kRestless, so that the shortest keeps ten of its sixteen digits against the
// longest: at the default step a block of 16 parts them by a factor of 5.
inline constexpr std::int32_t kMostSteps = 16;
inline constexpr double kCalm = 1e3;
inline constexpr double kRestless = 1e6;

inline double Dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// b -= p a.
inline void Remove(double p, const double a[3], double b[3]) {
    b[0] -= p * a[0];
    b[1] -= p * a[1];
    b[2] -= p * a[2];
}

// Makes v unit and returns its length before.
inline double Normalise(double v[3]) {
    const double length = std::sqrt(Dot(v, v));
    const double scale = 1.0 / length;
    v[0] *= scale;
    v[1] *= scale;
    v[2] *= scale;
    return length;
}

class TTangentFrame {
public:
    explicit TTangentFrame(const TRunParams& params) : params_(params) {
        const double det = StepDeterminant(params.q, params.r, params.b, params.h);
        map_ = MakeTangentMap(MakeStepFactors(params, det));
    }

    // Steps first to last, reorthonormalised after the last; with Count,
    // the lengths go into the products. old(k - 1) is the sample step k
    // starts from, asked for from step 2 on.
    template <bool Count, class TOld>
    void Advance(std::int32_t first, std::int32_t last, const TOld& old) {
        std::int32_t k = first;
        while (k <= last) {
            const std::int32_t end = last - k >= block_ ? k + block_ - 1 : last;
            for (; k <= end; ++k) {
                double x = params_.x0, y = params_.y0, z = params_.z0;
                if (k > 1) {
                    const TOldSample s = old(k - 1);
                    x = s.x;
                    y = s.y;
                    z = s.z;
                }
                for (auto& v : q_)
                    ApplyTangentMap(map_, x, y, z, v);
            }
            const double r1 = Normalise(q_[0]);
            Remove(Dot(q_[0], q_[1]), q_[0], q_[1]);
            const double r2 = Normalise(q_[1]);
            Remove(Dot(q_[0], q_[2]), q_[0], q_[2]);
            Remove(Dot(q_[1], q_[2]), q_[1], q_[2]);
            const double r3 = Normalise(q_[2]);
            AdaptBlock(r1, r2, r3);
            if constexpr (Count) {
                product_[0] *= r1;
                product_[1] *= r2;
                product_[2] *= r3;
                if (!InRange(product_[0]) || !InRange(product_[1]) || !InRange(product_[2]))
                    Flush();
            }
        }
    }

    // The sums of the logarithms of the lengths so far, one per vector, in
    // the vectors' order.
    std::array<double, 3> Logs() {
        Flush();
        return {logs_[0], logs_[1], logs_[2]};
    }

    // The exponents counted so far over the given number of steps.
    TLyapunovExponents Exponents(std::int32_t steps) {
        Flush();
        const double time = static_cast<double>(steps) * params_.h;
        TLyapunovExponents lambda{logs_[0] / time, logs_[1] / time, logs_[2] / time};
        // Gram-Schmidt orders them in the long run; a short count may not.
        std::sort(lambda.begin(), lambda.end(), std::greater<>());
        return lambda;
    }

private:
    static bool InRange(double p) { return p < kProductHigh && p > kProductLow; }

    // From the lengths over the last block: any of the three may be the
    // largest or the smallest within one block.
    void AdaptBlock(double r1, double r2, double r3) {
        const double most = std::max({r1, r2, r3});
        const double least = std::min({r1, r2, r3});
        if (!(most < kRestless && least > 1.0 / kRestless && most < kRestless * least)) {
            block_ = std::max(block_ / 2, 1);
        } else if (most < kCalm && least > 1.0 / kCalm && most < kCalm * least) {
            block_ = std::min(block_ * 2, kMostSteps);
        }
    }

    void Flush() {
        for (int i = 0; i < 3; ++i) {
            logs_[i] += std::log(product_[i]);
            product_[i] = 1.0;
        }
    }

    TRunParams params_;
    TTangentMap map_{};
    std::int32_t block_ = 1;
    double q_[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    double product_[3] = {1.0, 1.0, 1.0};
    double logs_[3] = {0.0, 0.0, 0.0};
};

}  // namespace tangent_frame

using tangent_frame::TTangentFrame;

// The spectrum of the steps after transient up to lastStep, with at most
// estimateCount running estimates, from the samples that old(k - 1) gives
// for step k: the stored run's arrays, or a streamed run's window of them.
template <class TOld>
TLyapunovSpectrum SpectrumAlong(const TRunParams& params, std::int32_t transient,
                                std::int32_t lastStep, std::int64_t estimateCount,
                                const TOld& old) {
    TTangentFrame frame(params);
    frame.Advance<false>(1, transient, old);
    const std::int32_t measured = lastStep - transient;
    // Rounded up, so that there are never more estimates than asked for.
    const std::int64_t count = std::max<std::int64_t>(estimateCount, 1);
    const auto stride = static_cast<std::int32_t>((measured + count - 1) / count);
    TLyapunovSpectrum spectrum{};
    std::int32_t k = transient;
    while (k < lastStep) {
        const std::int32_t end = lastStep - k > stride ? k + stride : lastStep;
        frame.Advance<true>(k + 1, end, old);
        k = end;
        spectrum.estimates.push_back({k, frame.Exponents(k - transient)});
    }
    spectrum.lambda = spectrum.estimates.back().lambda;
    spectrum.dimension = KaplanYorkeDimension(spectrum.lambda);
    return spectrum;
}
