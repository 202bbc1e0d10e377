// The lockstep loop, compiled once for each number of lanes so that the
// carried values of every lane stay in locals, and the failures sorted out
// around it.
#include "core/step_lockstep.h"

#include <algorithm>
#include <array>

namespace {

// Steps made together before the lanes are checked: a failure makes the steps
// since then again, one lane at a time.
constexpr std::int32_t kStepsPerChunk = 1 << 14;

using TLanes = std::array<TLockstepLane*, kMaxLockstepLanes>;

// Where the lanes' samples of step k go.
template <std::size_t K>
struct TLaneSamples {
    std::array<TSample*, K> X1, X2, X3;
};

// Step k of K lanes, operation by operation: each operation of AdvanceStep for
// every lane, then the next. Each lane gets the very operations of the
// scheme (the same grouping, the same roundings, the same order); only lanes
// interleave, and their operations are independent, so the processor
// overlaps them. The closer they come the more it does: lockstep_bench with
// two lanes, 0.92 times the throughput of one at a time with whole steps one
// after the other, 1.14 solve by solve, 1.28 operation by operation, 1.82
// with the roundings and divisions unchecked (December 2026). Unchecked: a
// value beyond the double range, or a quotient by a zero determinant, stays
// in the lane as an infinity or NaN, and the chunk is checked at its end
// (Lockstep). The lockstep tests hold these lines to AdvanceStep bit for
// bit, failures included.
#define VITRELL_EACH _Pragma("GCC unroll 3") for (std::size_t j = 0; j < K; ++j)
template <std::size_t K>
[[gnu::always_inline]] inline void AdvanceStepTogether(std::int32_t k, std::int32_t i,
                                                       const std::array<TStepFactors, K>& f,
                                                       std::array<TSchemeState, K>& s,
                                                       const TLaneSamples<K>& out) {
    using E = TExtended;
    std::array<double, K> t, x, y, z, d;
    std::array<E, K> a, b, c;
    VITRELL_EACH t[j] = DblUnchecked(E::FromInt(k) * f[j].h);
    VITRELL_EACH {
        out.X1[j][i].t = t[j];
        out.X2[j][i].t = t[j];
        out.X3[j][i].t = t[j];
    }
    VITRELL_EACH a[j] = f[j].betaOnePlusH * E::FromDouble(s[j].xPrev);
    VITRELL_EACH b[j] = f[j].beta * E::FromDouble(s[j].yRhs);
    VITRELL_EACH b[j] = b[j] * f[j].qh;
    VITRELL_EACH d[j] = DblUnchecked(a[j] + b[j]);
    VITRELL_EACH x[j] = DblUnchecked(QuotientUnchecked(E::FromDouble(d[j]), f[j].det));
    VITRELL_EACH out.X1[j][i].x = x[j];
    VITRELL_EACH a[j] = f[j].beta * E::FromDouble(s[j].yRhs);
    VITRELL_EACH a[j] = a[j] * f[j].qhPlusOne;
    VITRELL_EACH b[j] = f[j].betaRh * E::FromDouble(s[j].xPrev);
    VITRELL_EACH d[j] = DblUnchecked(a[j] + b[j]);
    VITRELL_EACH y[j] = DblUnchecked(QuotientUnchecked(E::FromDouble(d[j]), f[j].det));
    VITRELL_EACH out.X2[j][i].x = y[j];
    VITRELL_EACH c[j] = E::FromDouble(s[j].zRhs);
    VITRELL_EACH a[j] = f[j].onePlusH * c[j];
    VITRELL_EACH a[j] = a[j] * f[j].qhPlusOne;
    VITRELL_EACH b[j] = f[j].rh * c[j];
    VITRELL_EACH b[j] = f[j].qh * b[j];
    VITRELL_EACH d[j] = DblUnchecked(a[j] - b[j]);
    VITRELL_EACH z[j] = DblUnchecked(QuotientUnchecked(E::FromDouble(d[j]), f[j].det));
    VITRELL_EACH out.X3[j][i].x = z[j];
    // CarryOn's operations.
    VITRELL_EACH a[j] = f[j].h * E::FromDouble(x[j]);
    VITRELL_EACH s[j].xPrev = x[j];
    VITRELL_EACH b[j] = a[j] * E::FromDouble(z[j]);
    VITRELL_EACH s[j].yRhs = DblUnchecked(E::FromDouble(y[j]) - b[j]);
    VITRELL_EACH c[j] = a[j] * E::FromDouble(y[j]);
    VITRELL_EACH s[j].zRhs = DblUnchecked(c[j] + E::FromDouble(z[j]));
}
#undef VITRELL_EACH

bool Finite(double v) {
    return v - v == 0.0;
}

// Steps first to last of the K lanes together, their arrays holding step
// origin at index 0, and says whether every rounding stayed in the double
// range. A value beyond it is an infinity, and every later step carries an
// infinity or NaN on in the carried values: each solve multiplies its
// carried value by a factor and adds, so a non-finite value stays non-finite
// (a zero factor gives NaN), and a non-finite y or z reaches x's carried
// value within a step. A time beyond it shows in the last one, as times grow
// with k. So the carried values and the last time at the end tell whether a
// step would have failed, a division by zero included (the determinant is
// the same at every step, and its quotients are infinite or NaN). Only then are the carried values
// written back; a failure leaves them as they were at first. Fails itself only where the extended
// unit is not the x87 one.
template <std::size_t K>
[[gnu::noinline]] bool Lockstep(std::int32_t first, std::int32_t last, std::int32_t origin,
                                const TLanes& lanes) {
    std::array<TStepFactors, K> factors;
    std::array<TSchemeState, K> carried;
    TLaneSamples<K> out;
    for (std::size_t j = 0; j < K; ++j) {
        factors[j] = lanes[j]->factors;
        carried[j] = lanes[j]->state;
        out.X1[j] = lanes[j]->X1;
        out.X2[j] = lanes[j]->X2;
        out.X3[j] = lanes[j]->X3;
    }
    for (std::int32_t k = first; k <= last; ++k)
        AdvanceStepTogether<K>(k, k - origin, factors, carried, out);
    const auto lastIndex = static_cast<std::size_t>(last - origin);
    for (std::size_t j = 0; j < K; ++j) {
        if (!Finite(carried[j].xPrev) || !Finite(carried[j].yRhs) || !Finite(carried[j].zRhs) ||
            !Finite(out.X1[j][lastIndex].t))
            return false;
    }
    for (std::size_t j = 0; j < K; ++j)
        lanes[j]->state = carried[j];
    return true;
}

bool LockstepOf(std::size_t count, std::int32_t first, std::int32_t last, std::int32_t origin,
                const TLanes& lanes) {
    switch (count) {
        case 1:
            return Lockstep<1>(first, last, origin, lanes);
        case 2:
            return Lockstep<2>(first, last, origin, lanes);
        default:
            static_assert(kMaxLockstepLanes == 3);
            return Lockstep<3>(first, last, origin, lanes);
    }
}

// One lane alone, as AdvanceSteps steps it, with the step that fails kept.
void StepAlone(std::int32_t first, std::int32_t last, std::int32_t origin, TLockstepLane& lane) {
    std::int32_t k = first;
    try {
        for (; k <= last; ++k) {
            const auto i = static_cast<std::size_t>(k - origin);
            AdvanceStepInto(k, lane.factors, lane.state, lane.X1[i], lane.X2[i], lane.X3[i]);
        }
    } catch (...) {
        lane.failedStep = k;
        lane.failure = std::current_exception();
    }
}

// Up to kMaxLockstepLanes lanes, none failed yet, chunk by chunk. A chunk in
// which a lane fails is made again from its start one lane at a time, with
// every rounding checked: the same operations give the same samples and the
// same failure, and the lanes left go on together after it.
void StepGroup(std::int32_t first, std::int32_t last, std::int32_t origin, TLanes group,
               std::size_t count) {
    std::int32_t chunkFirst = first;
    while (count > 0 && chunkFirst <= last) {
        // No wrap past 2^31 - 1.
        const std::int32_t chunkLast = chunkFirst + std::min(kStepsPerChunk - 1, last - chunkFirst);
        bool made = false;
        try {
            made = LockstepOf(count, chunkFirst, chunkLast, origin, group);
        } catch (...) {
            made = false;
        }
        if (!made) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < count; ++i) {
                StepAlone(chunkFirst, chunkLast, origin, *group[i]);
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

void AdvanceStepsLockstep(std::int32_t first, std::int32_t last, std::span<TLockstepLane> lanes,
                          std::int32_t origin) {
    TLanes group{};
    std::size_t count = 0;
    for (TLockstepLane& lane : lanes) {
        if (lane.failure)
            continue;
        group[count++] = &lane;
        if (count == kMaxLockstepLanes) {
            StepGroup(first, last, origin, group, count);
            count = 0;
        }
    }
    StepGroup(first, last, origin, group, count);
}
