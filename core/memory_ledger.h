// The memory granted to runs that the kernel does not count yet. A run's
// arrays are granted before they exist, and their pages join the kernel's
// usage only as the steps write them: two runs asking at once, as a sweep's
// jobs do, would each see the whole room, and together be killed by the
// kernel. So every large grant stays on one ledger for as long as its claim
// lives, and counts as taken for what of it the kernel does not count yet.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The room the kernel reports, before any margin. Memory counts the pages
// present (memory control groups, MemAvailable); the address space counts
// what is mapped, present or not (the address-space limit).
struct TRawRoom {
    std::uint64_t memory;
    std::uint64_t addressSpace;
};

class TMemoryClaim;

class TMemoryLedger {
public:
    using TRead = std::function<TRawRoom()>;
    explicit TMemoryLedger(TRead read) : read_(std::move(read)) {}
    TMemoryLedger(const TMemoryLedger&) = delete;
    TMemoryLedger& operator=(const TMemoryLedger&) = delete;

    enum class TOutcome {
        kGranted,  // recorded in the claim
        kRefused,  // does not fit, not even once the other claims are gone
        kWait,     // does not fit beside the other claims, but would without them
    };
    // Weighs `bytes` against the room after the margin less what every claim
    // holds that the kernel does not count yet.
    TOutcome TryGrant(std::uint64_t bytes, TMemoryClaim& claim);
    // TryGrant, waiting for other claims to end while it says kWait: a sweep's
    // job then runs its value once the others have made room, instead of
    // failing or being killed depending on which job asked first.
    bool Grant(std::uint64_t bytes, TMemoryClaim& claim);
    // The room after the margin, less what every claim holds outstanding.
    std::uint64_t Available();
    // How many threads wait in Grant now.
    std::size_t Waiting();

private:
    friend class TMemoryClaim;
    struct TBytes {
        std::uint64_t memory = 0;
        std::uint64_t addressSpace = 0;
    };
    struct TSums {
        TBytes outstanding;  // every claim's grants not yet present, not yet placed
        TBytes own;          // the same, of one claim
        TBytes othersHeld;   // what the other claims hold present and placed
        bool others = false;
    };
    TSums SumLocked(const TMemoryClaim* own) const;

    TRead read_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<const TMemoryClaim*> claims_;
    std::size_t waiting_ = 0;
};

// What one owner was granted on a ledger, and where it lies once allocated.
// The grant leaves the ledger with the claim, which must therefore outlive the
// memory it was granted for.
class TMemoryClaim {
public:
    explicit TMemoryClaim(TMemoryLedger& ledger);
    ~TMemoryClaim();
    TMemoryClaim(const TMemoryClaim&) = delete;
    TMemoryClaim& operator=(const TMemoryClaim&) = delete;

    // The granted memory now lies here: the address space counts the range,
    // and the memory counts its pages as they come.
    void Place(const void* start, std::uint64_t bytes);
    std::uint64_t Granted() const;

private:
    friend class TMemoryLedger;
    struct TRange {
        const void* start;
        std::uint64_t bytes;
    };
    TMemoryLedger& ledger_;
    std::uint64_t granted_ = 0;
    std::vector<TRange> placed_;
};

// The bytes of a range whose pages are present (mincore); 0 where unknown.
std::uint64_t PresentBytes(const void* start, std::uint64_t bytes);

// While it lives, FitsInMemory on this thread records what it grants in the
// claim, waiting for others' claims where needed: a run's arrays are asked
// for under one. Recordings do not nest.
class TClaimRecording {
public:
    explicit TClaimRecording(TMemoryClaim& claim);
    ~TClaimRecording();
    TClaimRecording(const TClaimRecording&) = delete;
    TClaimRecording& operator=(const TClaimRecording&) = delete;
    // The claim recording on this thread; null when none.
    static TMemoryClaim* Current();
};
