// Sizing and allocating the trajectory. The arrays are not zeroed: every
// sample a run reads has been written first, and zeroing 48 MB per million
// steps would only cost time.
#include "core/trajectory.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

std::uint64_t CheckedLength(std::int32_t steps) {
    const std::uint64_t bytes = TrajectoryBytes(steps);
    // The size type may be narrower than 64 bits on some targets.
    if (bytes > std::numeric_limits<std::size_t>::max() || !FitsInMemory(bytes)) {
        throw EOutOfMemory();
    }
    return TrajectoryLength(steps);
}

// An array from this size on starts on a huge-page boundary and asks the
// system for huge pages: the steps then write 16 MB per million steps with a
// few dozen page faults instead of thousands of them, which would otherwise
// cost more than the steps themselves.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void TTrajectory::TFree::operator()(TSample* samples) const noexcept {
    std::free(samples);
}

TTrajectory::TSamples TTrajectory::Allocate(std::uint64_t length) {
    // Fits the size type: CheckedLength has checked all three together.
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(TSample);
    void* memory = nullptr;
    if (bytes >= kHugePage) {
        // Rounded up to whole huge pages, as the aligned allocation requires.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        memory = std::aligned_alloc(kHugePage, rounded);
#if defined(MADV_HUGEPAGE)
        if (memory != nullptr) {
            // Only advice: where it is refused, the small pages serve.
            madvise(memory, rounded, MADV_HUGEPAGE);
        }
#endif
    } else {
        memory = std::malloc(bytes);
    }
    if (memory == nullptr) {
        throw EOutOfMemory();
    }
    // TSample is two doubles: the allocation holds the samples as it stands.
    return TSamples(static_cast<TSample*>(memory));
}

TTrajectory::TTrajectory(std::int32_t steps)
    : length_(CheckedLength(steps)),
      x1_(Allocate(length_)),
      x2_(Allocate(length_)),
      x3_(Allocate(length_)) {}
