// The three sample arrays X1, X2, X3 of one run, owned for the run only and
// released at every end of it, also when it fails.
#pragma once

#include <cstdint>
#include <memory>

#include "core/sample.h"

// Samples per array for a step count: steps + 2, and 2 for a count below 0,
// since the first step is always made and writes samples 0 and 1.
std::uint64_t TrajectoryLength(std::int32_t steps);

// Bytes of all three arrays for a step count; cannot overflow 64 bits.
std::uint64_t TrajectoryBytes(std::int32_t steps);

class TTrajectory {
public:
    // Allocates X1, then X2, then X3, left unwritten. Throws EOutOfMemory,
    // before allocating anything, when the three do not fit in the memory the
    // process can still get, and also when an allocation fails anyway.
    explicit TTrajectory(std::int32_t steps);

    TSample* X1() { return x1_.get(); }
    TSample* X2() { return x2_.get(); }
    TSample* X3() { return x3_.get(); }
    std::uint64_t Length() const { return length_; }

private:
    // The arrays come from the C allocator, so that the large ones can be
    // placed on boundaries of huge pages.
    struct TFree {
        void operator()(TSample* samples) const noexcept;
    };
    using TSamples = std::unique_ptr<TSample[], TFree>;
    static TSamples Allocate(std::uint64_t length);

    std::uint64_t length_;
    TSamples x1_;
    TSamples x2_;
    TSamples x3_;
};
