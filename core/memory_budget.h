// How much memory the process can still get, so that a run can refuse a
// trajectory that would not fit before it allocates, instead of being killed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

#include "core/memory_ledger.h"

// The bytes the process can still obtain, with a safety margin already taken
// off: the least of the system's available memory, the room left under the
// address-space limit and the room left under every memory control group on
// the process's own path, from its own group up to the root, less what the
// process's ledger holds granted and not yet counted by the kernel. Where none
// of these can be read, a very large number.
std::uint64_t AvailableMemoryBytes();

// Whether an allocation of this many bytes fits in AvailableMemoryBytes().
// Small requests share a reading (TRoomReading). A large request made under a
// TClaimRecording is granted on the process's ledger, and waits while it fits
// only once other claims are gone.
bool FitsInMemory(std::uint64_t bytes);

// The ledger of this process, over the kernel's figures.
TMemoryLedger& ProcessLedger();

// A room less the margin kept for the rest of the program (listing, pictures,
// stack): the larger of 64 MiB and a tenth of the room. Unlimited stays so.
std::uint64_t LessMargin(std::uint64_t room);

// Reading the room takes a dozen files of the kernel, some 100 us: a key typed
// into a long listing, which asks for 128 KiB, took 0.5 ms with a reading at
// every key instead of 0.2 ms. So a request under kSmallRequestBytes is
// weighed against the room of the last reading, less the small requests
// granted since, until they add up to kSmallBetweenReadingsBytes; a larger
// request always reads. What goes unread stays far inside the margin that
// AvailableMemoryBytes keeps off the room.
inline constexpr std::uint64_t kSmallRequestBytes = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kSmallBetweenReadingsBytes = std::uint64_t{8} << 20;

class TRoomReading {
public:
    // Whether `bytes` fit; `read` gives the room when a reading is due.
    bool Fits(std::uint64_t bytes, const std::function<std::uint64_t()>& read);

private:
    std::uint64_t room_ = 0;  // at the last reading, less what was granted since
    std::uint64_t small_ = kSmallBetweenReadingsBytes;  // the first request reads
};

// What the room is when nothing limits it.
inline constexpr std::uint64_t kUnlimitedMemory = std::numeric_limits<std::uint64_t>::max();

// The room, before the margin, that the kernel's files under `root` report:
// MemAvailable in proc/meminfo, and limit less usage of every memory control
// group (v1 memory.limit_in_bytes and memory.usage_in_bytes, v2 memory.max and
// memory.current) on the paths in proc/self/cgroup, each found through its
// mount in proc/self/mountinfo and walked up to that mount's root. "/" gives
// this process's own; tests hand in a folder holding a made-up tree.
std::uint64_t MemoryRoomUnder(const std::filesystem::path& root);
