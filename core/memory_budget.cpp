// Reads the kernel's memory figures (Linux); elsewhere the budget is unknown
// and reported as unlimited, leaving the allocation itself to fail.
#include "core/memory_budget.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;

// Leave this much for the rest of the program (listing, pictures, stack).
constexpr std::uint64_t kMarginBytes = std::uint64_t{64} << 20;

std::optional<std::uint64_t> ParseBytes(const std::string& word) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    try {
        return std::stoull(word);
    } catch (...) {
        return kUnlimitedMemory;  // more digits than 64 bits hold
    }
}

// The number that follows "key" on its line of a "key: value kB" file, in bytes.
std::optional<std::uint64_t> ReadKbField(const fs::path& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::istringstream fields(line.substr(key.size()));
        std::string number;
        fields >> number;
        const auto kb = ParseBytes(number);
        if (!kb)
            return std::nullopt;
        return *kb > kUnlimitedMemory / 1024 ? kUnlimitedMemory : *kb * 1024;
    }
    return std::nullopt;
}

// A file holding one number of bytes; "max" (no limit) and unreadable give nothing.
std::optional<std::uint64_t> ReadBytesFile(const fs::path& path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word))
        return std::nullopt;
    return ParseBytes(word);
}

std::uint64_t RoomLeft(std::optional<std::uint64_t> limit, std::optional<std::uint64_t> used) {
    if (!limit)
        return kUnlimitedMemory;
    const std::uint64_t u = used.value_or(0);
    return *limit > u ? *limit - u : 0;
}

// The bytes of a "key value" line of a group's memory.stat; 0 where missing.
std::uint64_t ReadStatField(const fs::path& path, std::string_view key) {
    std::ifstream in(path);
    std::string name;
    std::string value;
    while (in >> name >> value) {
        if (name == key)
            return ParseBytes(value).value_or(0);
    }
    return 0;
}

// Limit less usage of one group, its own and its children's together. The
// usage holds the page cache of files the group read or wrote, which the
// kernel takes back when the group needs room: the inactive file pages count
// as room, as the pages the kernel reclaims first (the working set of
// container tools is the same usage less inactive file pages). Dirty ones and
// those under writeback among them count too: a file just written stays dirty
// until the flusher gets to it, half a minute by default, and reclaim writes
// such pages back and waits for them rather than fail the group (a 720 MB
// allocation ran in a 1 GiB group holding 600 MB of dirty pages). The dirty
// and writeback figures span both lists, so they are not added on top: the
// active file pages, dirty or clean, stay counted as taken.
std::uint64_t GroupRoom(const fs::path& folder, bool v2) {
    const auto limit = ReadBytesFile(folder / (v2 ? "memory.max" : "memory.limit_in_bytes"));
    if (!limit)
        return kUnlimitedMemory;
    const auto usage = ReadBytesFile(folder / (v2 ? "memory.current" : "memory.usage_in_bytes"));
    const std::uint64_t reclaimable =
        ReadStatField(folder / "memory.stat", v2 ? "inactive_file" : "total_inactive_file");
    const std::uint64_t used = usage.value_or(0);
    return RoomLeft(limit, used > reclaimable ? used - reclaimable : 0);
}

// A path as the kernel writes it in the mount table: space, tab, newline and
// backslash as three octal digits after a backslash.
std::string Unescape(const std::string& text) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && octal(text[i + 1]) && octal(text[i + 2]) &&
            octal(text[i + 3])) {
            plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                       (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Whether a comma-separated list holds the item.
bool ListHas(std::string_view list, std::string_view item) {
    while (true) {
        const auto comma = list.find(',');
        if (list.substr(0, comma) == item)
            return true;
        if (comma == std::string_view::npos)
            return false;
        list.remove_prefix(comma + 1);
    }
}

// One memory control group hierarchy as mounted: v2, or v1 with the memory controller.
struct TMemoryMount {
    bool v2;
    std::string root;        // the group the mount shows at its top
    std::string mountPoint;  // where it shows
};

std::vector<TMemoryMount> MemoryMounts(const fs::path& root) {
    std::vector<TMemoryMount> mounts;
    std::ifstream in(root / "proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
            fields.push_back(word);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 2)
            continue;
        const std::string& type = *(dash + 1);
        const std::string superOptions = fields.end() - dash >= 4 ? *(dash + 3) : "";
        const bool hasMemory = ListHas(superOptions, "memory");
        if (type == "cgroup2" || (type == "cgroup" && hasMemory))
            mounts.push_back({type == "cgroup2", Unescape(fields[3]), Unescape(fields[4])});
    }
    return mounts;
}

// The least room under the groups from the top of the mount down to `group`.
std::uint64_t RoomAlongGroupPath(const fs::path& root, const TMemoryMount& mount,
                                 const std::string& group) {
    // The group's path below the mount's own root; one outside it is not visible here.
    fs::path below;
    if (mount.root != "/") {
        const bool inside = group.compare(0, mount.root.size(), mount.root) == 0 &&
                            (group.size() == mount.root.size() || group[mount.root.size()] == '/');
        if (!inside)
            return kUnlimitedMemory;
        below = group.substr(mount.root.size());
    } else {
        below = group;
    }
    // The mount's top and each group below it down to this one.
    fs::path folder = root / fs::path(mount.mountPoint).relative_path();
    std::uint64_t room = GroupRoom(folder, mount.v2);
    for (const fs::path& name : below.relative_path()) {
        if (name.empty())
            continue;
        folder /= name;
        room = std::min(room, GroupRoom(folder, mount.v2));
    }
    return room;
}

std::uint64_t ControlGroupsRoom(const fs::path& root) {
    const std::vector<TMemoryMount> mounts = MemoryMounts(root);
    std::uint64_t room = kUnlimitedMemory;
    std::ifstream in(root / "proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        // hierarchy-id:controllers:path; v2 has id 0 and no controllers.
        const auto first = line.find(':');
        const auto second = line.find(':', first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string_view controllers =
            std::string_view(line).substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        const bool v2 = line.compare(0, first, "0") == 0 && controllers.empty();
        if (!v2 && !ListHas(controllers, "memory"))
            continue;
        for (const TMemoryMount& mount : mounts) {
            if (mount.v2 == v2)
                room = std::min(room, RoomAlongGroupPath(root, mount, group));
        }
    }
    return room;
}

#if defined(__linux__)

std::uint64_t AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimitedMemory;
    return RoomLeft(static_cast<std::uint64_t>(limit.rlim_cur),
                    ReadKbField("/proc/self/status", "VmSize:"));
}

TRawRoom KernelRoom() {
    return {MemoryRoomUnder("/"), AddressSpaceLeft()};
}

#else

TRawRoom KernelRoom() {
    return {kUnlimitedMemory, kUnlimitedMemory};
}

#endif

}  // namespace

std::uint64_t MemoryRoomUnder(const fs::path& root) {
    std::uint64_t room = kUnlimitedMemory;
    if (const auto available = ReadKbField(root / "proc/meminfo", "MemAvailable:"))
        room = *available;
    return std::min(room, ControlGroupsRoom(root));
}

std::uint64_t LessMargin(std::uint64_t room) {
    if (room == kUnlimitedMemory)
        return kUnlimitedMemory;
    const std::uint64_t margin = std::max(kMarginBytes, room / 10);
    return room > margin ? room - margin : 0;
}

TMemoryLedger& ProcessLedger() {
    static TMemoryLedger ledger(KernelRoom);
    return ledger;
}

std::uint64_t AvailableMemoryBytes() {
    return ProcessLedger().Available();
}

bool TRoomReading::Fits(std::uint64_t bytes, const std::function<std::uint64_t()>& read) {
    if (bytes < kSmallRequestBytes && small_ + bytes <= kSmallBetweenReadingsBytes &&
        bytes <= room_) {
        small_ += bytes;
        room_ -= bytes;
        return true;
    }
    room_ = read();
    // A large request that fits is about to take its bytes: the next request
    // reads the room anew.
    small_ = bytes < kSmallRequestBytes ? bytes : kSmallBetweenReadingsBytes;
    if (bytes > room_)
        return false;
    room_ -= bytes;
    return true;
}

bool FitsInMemory(std::uint64_t bytes) {
    if (TMemoryClaim* claim = TClaimRecording::Current();
        claim != nullptr && bytes >= kSmallRequestBytes)
        return ProcessLedger().Grant(bytes, *claim);
    // One reading a thread: a sweep's runs ask from several at once.
    thread_local TRoomReading reading;
    return reading.Fits(bytes, AvailableMemoryBytes);
}
