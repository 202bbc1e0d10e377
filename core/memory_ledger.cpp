// The ledger's sums are taken under its lock, at each large request: a claim's
// present pages are counted afresh then, since the steps write them without
// telling anyone.
#include "core/memory_ledger.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>

#include "core/memory_budget.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// A reading waits at most this long for a claim to end: memory given back by
// other processes is seen without one.
constexpr std::chrono::milliseconds kWaitSlice{100};

std::uint64_t Less(std::uint64_t room, std::uint64_t taken) {
    if (room == kUnlimitedMemory)
        return room;
    return room > taken ? room - taken : 0;
}

std::uint64_t Plus(std::uint64_t room, std::uint64_t given) {
    return room > kUnlimitedMemory - given ? kUnlimitedMemory : room + given;
}

thread_local TMemoryClaim* tRecording = nullptr;

}  // namespace

std::uint64_t PresentBytes(const void* start, std::uint64_t bytes) {
#if defined(__linux__)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = begin / page * page;
    const std::uintptr_t end = (begin + bytes + page - 1) / page * page;
    // A few thousand pages a call: no allocation while memory is short. A
    // range of 1.6 GB, half of it written in huge pages, takes 0.4 ms.
    std::array<unsigned char, 4096> present{};
    std::uint64_t pages = 0;
    for (std::uintptr_t at = first; at < end; at += present.size() * page) {
        const std::size_t count = std::min<std::uintptr_t>(present.size(), (end - at) / page);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the range's own pages
        if (mincore(reinterpret_cast<void*>(at), count * page, present.data()) != 0)
            return 0;
        for (std::size_t i = 0; i < count; ++i)
            pages += present[i] & 1U;
    }
    return std::min<std::uint64_t>(pages * page, bytes);
#else
    (void)start;
    (void)bytes;
    return 0;
#endif
}

TMemoryLedger::TSums TMemoryLedger::SumLocked(const TMemoryClaim* own) const {
    TSums sums;
    for (const TMemoryClaim* claim : claims_) {
        if (claim->granted_ == 0)
            continue;
        std::uint64_t placed = 0;
        std::uint64_t present = 0;
        for (const TMemoryClaim::TRange& range : claim->placed_) {
            placed += range.bytes;
            present += PresentBytes(range.start, range.bytes);
        }
        placed = std::min(placed, claim->granted_);
        present = std::min(present, claim->granted_);
        const TBytes outstanding{claim->granted_ - present, claim->granted_ - placed};
        sums.outstanding.memory += outstanding.memory;
        sums.outstanding.addressSpace += outstanding.addressSpace;
        if (claim == own) {
            sums.own = outstanding;
        } else {
            sums.others = true;
            sums.othersHeld.memory += present;
            sums.othersHeld.addressSpace += placed;
        }
    }
    return sums;
}

TMemoryLedger::TOutcome TMemoryLedger::TryGrant(std::uint64_t bytes, TMemoryClaim& claim) {
    const std::lock_guard lock(mutex_);
    const TRawRoom raw = read_();
    const TSums sums = SumLocked(&claim);
    const std::uint64_t now =
        LessMargin(std::min(Less(raw.memory, sums.outstanding.memory),
                            Less(raw.addressSpace, sums.outstanding.addressSpace)));
    if (bytes <= now) {
        claim.granted_ += bytes;
        return TOutcome::kGranted;
    }
    if (!sums.others)
        return TOutcome::kRefused;
    // Once the other claims are gone, what they hold comes back and only this
    // claim's own outstanding bytes stay taken.
    const std::uint64_t alone = LessMargin(std::min(
        Less(Plus(raw.memory, sums.othersHeld.memory), sums.own.memory),
        Less(Plus(raw.addressSpace, sums.othersHeld.addressSpace), sums.own.addressSpace)));
    return bytes <= alone ? TOutcome::kWait : TOutcome::kRefused;
}

bool TMemoryLedger::Grant(std::uint64_t bytes, TMemoryClaim& claim) {
    for (;;) {
        const TOutcome outcome = TryGrant(bytes, claim);
        if (outcome != TOutcome::kWait)
            return outcome == TOutcome::kGranted;
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait_for(lock, kWaitSlice);
        --waiting_;
    }
}

std::uint64_t TMemoryLedger::Available() {
    const std::lock_guard lock(mutex_);
    const TRawRoom raw = read_();
    const TSums sums = SumLocked(nullptr);
    return LessMargin(std::min(Less(raw.memory, sums.outstanding.memory),
                               Less(raw.addressSpace, sums.outstanding.addressSpace)));
}

std::size_t TMemoryLedger::Waiting() {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

TMemoryClaim::TMemoryClaim(TMemoryLedger& ledger) : ledger_(ledger) {
    const std::lock_guard lock(ledger_.mutex_);
    ledger_.claims_.push_back(this);
}

TMemoryClaim::~TMemoryClaim() {
    {
        const std::lock_guard lock(ledger_.mutex_);
        ledger_.claims_.erase(std::find(ledger_.claims_.begin(), ledger_.claims_.end(), this));
    }
    ledger_.changed_.notify_all();
}

void TMemoryClaim::Place(const void* start, std::uint64_t bytes) {
    const std::lock_guard lock(ledger_.mutex_);
    placed_.push_back({start, bytes});
}

std::uint64_t TMemoryClaim::Granted() const {
    const std::lock_guard lock(ledger_.mutex_);
    return granted_;
}

TClaimRecording::TClaimRecording(TMemoryClaim& claim) {
    tRecording = &claim;
}

TClaimRecording::~TClaimRecording() {
    tRecording = nullptr;
}

TMemoryClaim* TClaimRecording::Current() {
    return tRecording;
}
