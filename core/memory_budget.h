// How much memory the process can still get, so that a run can refuse a
// trajectory that would not fit before it allocates, instead of being killed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>

// The bytes the process can still obtain, with a safety margin already taken
// off: the least of the system's available memory, the room left under the
// address-space limit and the room left under every memory control group on
// the process's own path, from its own group up to the root. Where none of
// these can be read, a very large number.
std::uint64_t AvailableMemoryBytes();

// Whether an allocation of this many bytes fits in AvailableMemoryBytes().
bool FitsInMemory(std::uint64_t bytes);

// What the room is when nothing limits it.
inline constexpr std::uint64_t kUnlimitedMemory = std::numeric_limits<std::uint64_t>::max();

// The room, before the margin, that the kernel's files under `root` report:
// MemAvailable in proc/meminfo, and limit less usage of every memory control
// group (v1 memory.limit_in_bytes and memory.usage_in_bytes, v2 memory.max and
// memory.current) on the paths in proc/self/cgroup, each found through its
// mount in proc/self/mountinfo and walked up to that mount's root. "/" gives
// this process's own; tests hand in a folder holding a made-up tree.
std::uint64_t MemoryRoomUnder(const std::filesystem::path& root);
