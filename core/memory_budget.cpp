// Reads the kernel's memory figures (Linux); elsewhere the budget is unknown
// and reported as unlimited, leaving the allocation itself to fail.
#include "core/memory_budget.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

constexpr std::uint64_t kUnknown = std::numeric_limits<std::uint64_t>::max();
// Leave this much for the rest of the program (listing, pictures, stack).
constexpr std::uint64_t kMarginBytes = std::uint64_t{64} << 20;

#if defined(__linux__)

// The number that follows "key" on its line of a "key: value kB" file, in bytes.
std::optional<std::uint64_t> ReadKbField(const char* path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        try {
            const std::uint64_t kb = std::stoull(line.substr(key.size()));
            if (kb > kUnknown / 1024)
                return kUnknown;
            return kb * 1024;
        } catch (...) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A file holding one number of bytes; "max" (no limit) and unreadable give nothing.
std::optional<std::uint64_t> ReadBytesFile(const char* path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word) || word == "max")
        return std::nullopt;
    try {
        return std::stoull(word);
    } catch (...) {
        return std::nullopt;
    }
}

std::uint64_t RoomLeft(std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
    if (!limit)
        return kUnknown;
    const std::uint64_t u = used.value_or(0);
    return *limit > u ? *limit - u : 0;
}

std::uint64_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnknown;
    return RoomLeft(static_cast<std::uint64_t>(limit.rlim_cur),
                    ReadKbField("/proc/self/status", "VmSize:"));
}

std::uint64_t ControlGroupLeft() {
    // cgroup v2 first; a v1 limit near 2^63 means "no limit" and passes as huge.
    if (const auto limit = ReadBytesFile("/sys/fs/cgroup/memory.max")) {
        return RoomLeft(limit, ReadBytesFile("/sys/fs/cgroup/memory.current"));
    }
    if (const auto limit = ReadBytesFile("/sys/fs/cgroup/memory/memory.limit_in_bytes")) {
        return RoomLeft(limit, ReadBytesFile("/sys/fs/cgroup/memory/memory.usage_in_bytes"));
    }
    return kUnknown;
}

std::uint64_t RawAvailable() {
    std::uint64_t room = kUnknown;
    if (const auto available = ReadKbField("/proc/meminfo", "MemAvailable:")) {
        room = *available;
    }
    room = std::min(room, AddressSpaceLeft());
    room = std::min(room, ControlGroupLeft());
    return room;
}

#else

std::uint64_t RawAvailable() {
    return kUnknown;
}

#endif

}  // namespace

std::uint64_t AvailableMemoryBytes() {
    const std::uint64_t room = RawAvailable();
    if (room == kUnknown)
        return kUnknown;
    // Keep the larger of a fixed margin and a tenth of what is left.
    const std::uint64_t margin = std::max(kMarginBytes, room / 10);
    return room > margin ? room - margin : 0;
}

bool FitsInMemory(std::uint64_t bytes) {
    return bytes <= AvailableMemoryBytes();
}
