// Sizing and allocating the trajectory. The arrays are not zeroed: every
// sample a run reads has been written first, and zeroing 48 MB per million
// steps would only cost time.
#include "core/trajectory.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "core/exceptions.h"
#include "core/memory_budget.h"

std::uint64_t TrajectoryLength(std::int32_t steps) {
    return static_cast<std::uint64_t>(std::max<std::int32_t>(steps, 0)) + 2;
}

std::uint64_t TrajectoryBytes(std::int32_t steps) {
    // At most 3 * (2^31 + 1) * 16 bytes, far inside 64 bits.
    return 3 * TrajectoryLength(steps) * sizeof(TSample);
}

namespace {

std::unique_ptr<TSample[]> AllocateSamples(std::uint64_t length) {
    try {
        return std::make_unique_for_overwrite<TSample[]>(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

std::uint64_t CheckedLength(std::int32_t steps) {
    const std::uint64_t bytes = TrajectoryBytes(steps);
    // The size type may be narrower than 64 bits on some targets.
    if (bytes > std::numeric_limits<std::size_t>::max() || !FitsInMemory(bytes)) {
        throw EOutOfMemory();
    }
    return TrajectoryLength(steps);
}

}  // namespace

TTrajectory::TTrajectory(std::int32_t steps)
    : length_(CheckedLength(steps)),
      x1_(AllocateSamples(length_)),
      x2_(AllocateSamples(length_)),
      x3_(AllocateSamples(length_)) {}
