// Sizing and allocating the trajectory. The arrays are not zeroed: every
// sample a run reads has been written first, and zeroing 48 MB per million
// steps would only cost time.
#include "core/trajectory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/exceptions.h"

std::uint64_t TrajectoryLength(std::int32_t steps) {
    return static_cast<std::uint64_t>(std::max<std::int32_t>(steps, 0)) + 2;
}

std::uint64_t TrajectoryBytes(std::int32_t steps) {
    // At most 3 * (2^31 + 1) * 16 bytes, far inside 64 bits.
    return 3 * TrajectoryLength(steps) * sizeof(TSample);
}

namespace {

// An array from this size on starts on a huge-page boundary and asks the
// system for huge pages: the steps then write 16 MB per million steps with a
// few dozen page faults instead of thousands of them, which would otherwise
// cost more than the steps themselves.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// By default glibc hands arrays from 128 KiB up back to the system when they
// are freed, and the next run's arrays of the same size come back as fresh
// pages, each faulted in and zeroed by the kernel: a sweep of 400 runs of
// 10^5 steps took 7.2 s on one job and 4.4 s on two, as two threads faulting
// at once queue on the kernel's lock for the address space. Kept by the
// allocator for the next run instead, the sweep takes 3.3 s and 1.7 s. Only
// the arrays below a huge page stay: the larger ones, in huge pages, come
// back from the system faster than from the allocator's heap, where they
// fragment it and lose their huge pages (a one-thread run of 10^6 steps took
// 108-137 ms kept against 65-76 ms given back).
void KeepSmallFreedArraysForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHugePage));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kHugePage));
#endif
}

std::uint64_t CheckedLength(std::int32_t steps, const TFitsInMemory& fits, TMemoryClaim& claim) {
    const std::uint64_t bytes = TrajectoryBytes(steps);
    const TClaimRecording recording(claim);
    // The size type may be narrower than 64 bits on some targets.
    if (bytes > std::numeric_limits<std::size_t>::max() || !fits(bytes)) {
        throw EOutOfMemory();
    }
    return TrajectoryLength(steps);
}

}  // namespace

TKeptArrays::TKeptArrays() {
    KeepSmallFreedArraysForReuse();
}

TKeptArrays::~TKeptArrays() {
    Release();
}

void TKeptArrays::Release() {
    const std::lock_guard lock(mutex_);
    FreeArrays();
}

std::uint64_t TKeptArrays::Bytes() {
    const std::lock_guard lock(mutex_);
    return arrays_[0] != nullptr ? 3 * length_ * sizeof(TSample) : 0;
}

void TKeptArrays::ReleaseUnless(std::uint64_t length) {
    const std::lock_guard lock(mutex_);
    if (length_ != length)
        FreeArrays();
}

TKeptArrays::TArrays TKeptArrays::Take(std::uint64_t length) {
    const std::lock_guard lock(mutex_);
    TArrays taken{};
    if (length_ == length) {
        std::swap(taken, arrays_);
        length_ = 0;
    }
    return taken;
}

void TKeptArrays::Put(const TArrays& arrays, std::uint64_t length) {
    const std::lock_guard lock(mutex_);
    FreeArrays();
    arrays_ = arrays;
    length_ = length;
}

void TKeptArrays::FreeArrays() {
    for (TSample*& array : arrays_) {
        std::free(array);
        array = nullptr;
    }
    length_ = 0;
}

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

std::uint64_t TTrajectory::LengthFor(std::int32_t steps, const TFitsInMemory& fits,
                                     TKeptArrays* kept, TMemoryClaim& claim) {
    // Arrays kept for another length go first: the room they free counts.
    if (kept != nullptr)
        kept->ReleaseUnless(TrajectoryLength(steps));
    return CheckedLength(steps, fits, claim);
}

TTrajectory::TTrajectory(std::int32_t steps, const TFitsInMemory& fits, TKeptArrays* kept)
    : kept_(kept), length_(LengthFor(steps, fits, kept, claim_)) {
    const TKeptArrays::TArrays taken =
        kept_ != nullptr ? kept_->Take(length_) : TKeptArrays::TArrays{};
    if (taken[0] != nullptr) {
        x1_.reset(taken[0]);
        x2_.reset(taken[1]);
        x3_.reset(taken[2]);
        reused_ = true;
    } else {
        x1_ = Allocate(length_);
        x2_ = Allocate(length_);
        x3_ = Allocate(length_);
    }
    for (const TSample* array : {X1(), X2(), X3()})
        claim_.Place(array, length_ * sizeof(TSample));
}

TTrajectory::~TTrajectory() {
    if (populate_.joinable()) {
        populate_.request_stop();
        populate_.join();
    }
    const std::uint64_t bytes = length_ * sizeof(TSample);
    if (kept_ != nullptr && keepAside_ && bytes >= kHugePage && 3 * bytes <= kKeptAsideBytes)
        kept_->Put({x1_.release(), x2_.release(), x3_.release()}, length_);
}

void TTrajectory::PopulateAside() {
#if defined(MADV_POPULATE_WRITE)
    // The small arrays come from malloc, not on page boundaries, and fault
    // in a few pages at most.
    const std::size_t bytes = static_cast<std::size_t>(length_) * sizeof(TSample);
    // Arrays kept aside from the last run have their pages.
    if (populate_.joinable() || reused_ || bytes < kHugePage) {
        return;
    }
    // Whole huge pages, each array's in turn: the steps write sample k of all
    // three together, so the helper keeps all three the same way ahead.
    populate_ = std::jthread(
        [bytes, arrays = std::array<TSample*, 3>{X1(), X2(), X3()}](const std::stop_token& stop) {
            for (std::size_t offset = 0; offset < bytes && !stop.stop_requested();
                 offset += kHugePage) {
                const std::size_t piece = std::min(kHugePage, bytes - offset);
                for (TSample* array : arrays) {
                    // Page-aligned, as madvise requires: the large arrays start on
                    // huge-page boundaries. A refusal (an older kernel, no memory
                    // left) leaves the faults to the steps, as without the helper.
                    auto* start = reinterpret_cast<char*>(array) + offset;
                    if (madvise(start, piece, MADV_POPULATE_WRITE) != 0) {
                        return;
                    }
                }
            }
        });
#endif
}
