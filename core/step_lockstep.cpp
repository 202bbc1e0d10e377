// The lockstep loop, compiled once for each number of lanes so that the
// carried values of every lane stay in locals, and the failures sorted out
// around it.
#include "core/step_lockstep.h"

#include <algorithm>
#include <array>

namespace {

// Steps made together before the carried values are written back: a failure
// makes the steps since then again, one lane at a time.
constexpr std::int32_t kStepsPerChunk = 1 << 14;

// Step k of K lanes, operation by operation: each operation of AdvanceStep for
// every lane, then the next. Each lane gets the very operations of the
// scheme (the same grouping, the same roundings, the same order of its
// failures); only lanes interleave, and their operations are independent, so
// the processor overlaps them. The closer they come the more it does:
// lockstep_bench with two lanes, 0.92 times the throughput of one at a time
// with whole steps one after the other, 1.14 solve by solve, 1.28 operation
// by operation (December 2026). The lockstep tests hold these lines to
// AdvanceStep bit for bit, failures included.
#define VITRELL_EACH _Pragma("GCC unroll 3") for (std::size_t j = 0; j < K; ++j)
template <std::size_t K>
[[gnu::always_inline]] inline void AdvanceStepTogether(
    std::int32_t k, const std::array<TStepFactors, K>& f, std::array<TSchemeState, K>& s,
    const std::array<TLockstepLane*, kMaxLockstepLanes>& lanes) {
    using E = TExtended;
    std::array<double, K> t, x, y, z, d;
    std::array<E, K> a, b, c;
    VITRELL_EACH t[j] = StepTime(k, f[j]);
    VITRELL_EACH {
        lanes[j]->X1[k].t = t[j];
        lanes[j]->X2[k].t = t[j];
        lanes[j]->X3[k].t = t[j];
    }
    VITRELL_EACH a[j] = f[j].betaOnePlusH * E::FromDouble(s[j].xPrev);
    VITRELL_EACH b[j] = f[j].beta * E::FromDouble(s[j].yRhs);
    VITRELL_EACH b[j] = b[j] * f[j].qh;
    VITRELL_EACH d[j] = Dbl(a[j] + b[j]);
    VITRELL_EACH x[j] = Dbl(E::FromDouble(d[j]) / f[j].det);
    VITRELL_EACH lanes[j]->X1[k].x = x[j];
    VITRELL_EACH a[j] = f[j].beta * E::FromDouble(s[j].yRhs);
    VITRELL_EACH a[j] = a[j] * f[j].qhPlusOne;
    VITRELL_EACH b[j] = f[j].betaRh * E::FromDouble(s[j].xPrev);
    VITRELL_EACH d[j] = Dbl(a[j] + b[j]);
    VITRELL_EACH y[j] = Dbl(E::FromDouble(d[j]) / f[j].det);
    VITRELL_EACH lanes[j]->X2[k].x = y[j];
    VITRELL_EACH c[j] = E::FromDouble(s[j].zRhs);
    VITRELL_EACH a[j] = f[j].onePlusH * c[j];
    VITRELL_EACH a[j] = a[j] * f[j].qhPlusOne;
    VITRELL_EACH b[j] = f[j].rh * c[j];
    VITRELL_EACH b[j] = f[j].qh * b[j];
    VITRELL_EACH d[j] = Dbl(a[j] - b[j]);
    VITRELL_EACH z[j] = Dbl(E::FromDouble(d[j]) / f[j].det);
    VITRELL_EACH lanes[j]->X3[k].x = z[j];
    VITRELL_EACH CarryOn(f[j], x[j], y[j], z[j], s[j]);
}
#undef VITRELL_EACH

// Steps first to last of the K lanes together. The carried values are
// written back only when every lane made every step; a failure leaves them
// as they were at first.
template <std::size_t K>
[[gnu::noinline]] void Lockstep(std::int32_t first, std::int32_t last,
                                const std::array<TLockstepLane*, kMaxLockstepLanes>& lanes) {
    std::array<TStepFactors, K> factors;
    std::array<TSchemeState, K> carried;
    for (std::size_t j = 0; j < K; ++j) {
        factors[j] = lanes[j]->factors;
        carried[j] = lanes[j]->state;
    }
    for (std::int32_t k = first; k <= last; ++k)
        AdvanceStepTogether<K>(k, factors, carried, lanes);
    for (std::size_t j = 0; j < K; ++j)
        lanes[j]->state = carried[j];
}

void LockstepOf(std::size_t count, std::int32_t first, std::int32_t last,
                const std::array<TLockstepLane*, kMaxLockstepLanes>& lanes) {
    switch (count) {
        case 1:
            Lockstep<1>(first, last, lanes);
            break;
        case 2:
            Lockstep<2>(first, last, lanes);
            break;
        default:
            static_assert(kMaxLockstepLanes == 3);
            Lockstep<3>(first, last, lanes);
            break;
    }
}

// One lane alone, as AdvanceSteps steps it, with the step that fails kept.
void StepAlone(std::int32_t first, std::int32_t last, TLockstepLane& lane) {
    std::int32_t k = first;
    try {
        for (; k <= last; ++k)
            AdvanceStep(k, lane.factors, lane.state, lane.X1, lane.X2, lane.X3);
    } catch (...) {
        lane.failedStep = k;
        lane.failure = std::current_exception();
    }
}

// Up to kMaxLockstepLanes lanes, none failed yet, chunk by chunk. A chunk in
// which a lane fails is made again from its start one lane at a time: the
// same operations give the same samples and the same failure, and the lanes
// left go on together after it.
void StepGroup(std::int32_t first, std::int32_t last,
               std::array<TLockstepLane*, kMaxLockstepLanes> group, std::size_t count) {
    std::int32_t chunkFirst = first;
    while (count > 0 && chunkFirst <= last) {
        // No wrap past 2^31 - 1.
        const std::int32_t chunkLast = chunkFirst + std::min(kStepsPerChunk - 1, last - chunkFirst);
        try {
            LockstepOf(count, chunkFirst, chunkLast, group);
        } catch (...) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < count; ++i) {
                StepAlone(chunkFirst, chunkLast, *group[i]);
                if (!group[i]->failure)
                    group[kept++] = group[i];
            }
            count = kept;
        }
        if (chunkLast == last)
            return;
        chunkFirst = chunkLast + 1;
    }
}

}  // namespace

void AdvanceStepsLockstep(std::int32_t first, std::int32_t last, std::span<TLockstepLane> lanes) {
    std::array<TLockstepLane*, kMaxLockstepLanes> group{};
    std::size_t count = 0;
    for (TLockstepLane& lane : lanes) {
        if (lane.failure)
            continue;
        group[count++] = &lane;
        if (count == kMaxLockstepLanes) {
            StepGroup(first, last, group, count);
            count = 0;
        }
    }
    StepGroup(first, last, group, count);
}
