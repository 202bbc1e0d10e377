// Several trajectories stepped together in one thread: step k of each in turn,
// then step k + 1 of each. A step waits on the results of the step before it,
// so one trajectory alone leaves most of the processor idle; the independent
// steps of another fill that time. Each trajectory gets the scheme's own step
// with its own factors and carried values, so its samples are bit for bit
// those of stepping it alone, and so is its failure: a trajectory that fails
// at step k stops there, with the failure that step threw, and the others go
// on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "core/sample.h"
#include "core/step_scheme.h"

// One trajectory of a lockstep: what AdvanceSteps takes for it, and how it
// ended.
struct TLockstepLane {
    TStepFactors factors;
    TSchemeState state;  // the carried values; unspecified after a failure
    TSample* X1 = nullptr;
    TSample* X2 = nullptr;
    TSample* X3 = nullptr;
    // The step that failed and what it threw; failedStep 0 while the lane has
    // not failed. The arrays keep what the steps before it and that step
    // stored before it failed.
    std::int32_t failedStep = 0;
    std::exception_ptr failure;
};

// The most trajectories stepped together: three gain less than two on the
// x87 unit, whose eight registers spill (lockstep_bench, December 2026: 1.50
// times the throughput of one at a time, against 1.82 for two), so a sweep
// steps two.
inline constexpr std::size_t kMaxLockstepLanes = 3;

// Steps first to last of every lane that has not failed, as AdvanceSteps
// would step each alone, together in groups of up to kMaxLockstepLanes lanes
// taken in their order. A lane whose step fails keeps that step and its failure
// and is stepped no further; the step's failure is not thrown. A lane that
// failed before the call is left as it is, so a run can go on in batches.
// The lanes' arrays hold step origin at index 0 (first >= origin).
// The samples a failing lane's chunk stored after its failing step are
// unspecified.
void AdvanceStepsLockstep(std::int32_t first, std::int32_t last, std::span<TLockstepLane> lanes,
                          std::int32_t origin = 0);
