// The three sample arrays X1, X2, X3 of one run, owned for the run only and
// released at its end, also when it fails. Only the arrays of a run that
// ended well may be kept aside for the next run of the same length.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/memory_budget.h"
#include "core/sample.h"

// Samples per array for a step count: steps + 2, and 2 for a count below 0,
// since the first step is always made and writes samples 0 and 1.
std::uint64_t TrajectoryLength(std::int32_t steps);

// Bytes of all three arrays for a step count; cannot overflow 64 bits.
std::uint64_t TrajectoryBytes(std::int32_t steps);

// Whether an allocation of that many bytes may be made: the system's
// FitsInMemory in the window, a small budget in tests.
using TFitsInMemory = std::function<bool(std::uint64_t bytes)>;

// The arrays of a run that ended well, kept for the next run of the same
// length, and the C allocator told (for the whole process, from the first
// such keeper on) to keep smaller freed arrays for reuse. Owned by whoever
// makes runs one after another, the window or a sweep, and lent to each run
// like the memory budget; several threads may share one.
class TKeptArrays {
public:
    TKeptArrays();
    ~TKeptArrays();
    TKeptArrays(const TKeptArrays&) = delete;
    TKeptArrays& operator=(const TKeptArrays&) = delete;

    // Releases the arrays kept, if any.
    void Release();
    // The bytes of the arrays kept now; 0 when there are none.
    std::uint64_t Bytes();

private:
    friend class TTrajectory;
    using TArrays = std::array<TSample*, 3>;
    // A set of another length is released.
    void ReleaseUnless(std::uint64_t length);
    // The set, if it has this length, taken out; none otherwise.
    TArrays Take(std::uint64_t length);
    // Keeps this set in place of any other.
    void Put(const TArrays& arrays, std::uint64_t length);
    void FreeArrays();

    std::mutex mutex_;
    TArrays arrays_{};
    std::uint64_t length_ = 0;
};

class TTrajectory {
public:
    // Allocates X1, then X2, then X3, left unwritten, or takes the arrays
    // kept when they have this length (others kept are released first).
    // Throws EOutOfMemory, before allocating anything, when fits refuses the
    // three together, and also when an allocation fails anyway. kept may be
    // null: nothing is taken or kept. What FitsInMemory grants stays on the
    // process's ledger until the arrays go, so that runs on other threads do
    // not count the same room.
    TTrajectory(std::int32_t steps, const TFitsInMemory& fits, TKeptArrays* kept = nullptr);
    // Stops the page helper, if any, before the arrays go.
    ~TTrajectory();
    TTrajectory(const TTrajectory&) = delete;
    TTrajectory& operator=(const TTrajectory&) = delete;

    // Has a helper thread ask the system for the arrays' pages, writable, in
    // the order the steps write them, so that the steps find them in place
    // instead of stopping at a fault every few pages. Only the mapping is
    // made; no sample is written. Where the system cannot do this, nothing
    // happens.
    void PopulateAside();

    // The arrays go to the keeper when the trajectory goes, for the next run
    // of the same length, if they are large and hold at most kKeptAsideBytes: their
    // pages are then already there, where fresh ones cost the kernel's
    // zeroing, the page faults or the helper that takes them ahead, and the
    // mapping and unmapping: some 3 ms of a window run of 10^6 steps, whose
    // ratio to the bare step loop went from 1.57-1.66 to 1.46-1.51 with this
    // and the detailed flag settled once (window_run_bench --paired 11).
    // Any arrays kept before are released. Without a keeper, nothing.
    void KeepAsideForNextRun() { keepAside_ = true; }
    static constexpr std::uint64_t kKeptAsideBytes = std::uint64_t{64} << 20;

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
    // The arrays' length, checked against fits once kept arrays of another
    // length are released.
    static std::uint64_t LengthFor(std::int32_t steps, const TFitsInMemory& fits, TKeptArrays* kept,
                                   TMemoryClaim& claim);

    // First in, last out: open while fits is asked, gone after the arrays.
    TMemoryClaim claim_{ProcessLedger()};
    TKeptArrays* kept_;
    std::uint64_t length_;
    bool reused_ = false;
    bool keepAside_ = false;
    TSamples x1_;
    TSamples x2_;
    TSamples x3_;
    // Stopped and joined by the destructor, before the arrays go aside or away.
    std::jthread populate_;
};
