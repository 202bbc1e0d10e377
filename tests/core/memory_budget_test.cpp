// The memory room as the kernel's files tell it, on small made-up trees of
// /proc and /sys: the least of MemAvailable and the room under every memory
// control group on the process's path, v1 and v2, nested, unlimited.
#include "core/memory_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// The newline ends the number as in the kernel's own files, so a parser has to cope with it.
std::string Bytes(std::uint64_t n) {
    return std::to_string(n) + "\n";
}

// MemAvailable is 8388608 kB, and 8388608 * 1024 is 8 GiB. MemTotal is twice that, so a reader
// that took the wrong line would answer 16 GiB and fail the rows that expect 8.
const std::string kMemInfo8G = "MemTotal: 16777216 kB\nMemAvailable: 8388608 kB\n";
// A hybrid machine: v1 controllers each on a mount of their own, with a v2 mount beside them. The
// controller is named in the last field, after the lone dash. The memory line also has an optional
// field, shared:9, ahead of the dash, so the fields behind it can't be found by counting from the
// left.
const std::string kV1Mounts =
    "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "35 31 0:32 / /sys/fs/cgroup/memory rw,relatime shared:9 - cgroup cgroup rw,memory\n"
    "41 31 0:38 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
// The ext4 mount at / comes first and its path is a prefix of every other, so the group mount has
// to be told by its type, cgroup2, and not by its path.
const std::string kV2Mounts =
    "25 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate\n";
// 2^63 - 4096, what v1 reports for no limit, as it has no word like v2's "max". Taken as a plain
// number it still leaves far more room than MemAvailable, so it never decides the least.
const std::string kV1Unlimited = "9223372036854771712\n";

// One made-up machine and the room it must give. The name becomes part of a test name and of a
// directory name, so it has to be unique and made of letters and digits.
struct TBudgetRow {
    const char* name;
    // Paths have no leading slash: joining an absolute path to the root would drop the root and
    // point at the real /proc or /sys.
    std::map<std::string, std::string> files;  // path under the root -> contents
    std::uint64_t room;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const TBudgetRow& row, std::ostream* out) {
    *out << row.name;
}

const TBudgetRow kRows[] = {
    {"NothingReadable", {}, kUnlimitedMemory},
    {"MemAvailableAlone", {{"proc/meminfo", kMemInfo8G}}, 8 * kGiB},
    {"V1OwnGroup",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "5:cpu:/\n4:memory:/box\n0::/\n"},
      {"proc/self/mountinfo", kV1Mounts},
      {"sys/fs/cgroup/memory/memory.limit_in_bytes", kV1Unlimited},
      {"sys/fs/cgroup/memory/memory.usage_in_bytes", Bytes(5 * kGiB)},
      {"sys/fs/cgroup/memory/box/memory.limit_in_bytes", Bytes(300 * kMiB)},
      {"sys/fs/cgroup/memory/box/memory.usage_in_bytes", Bytes(100 * kMiB)},
      // Another controller's limit file in the other hierarchy is not memory's.
      {"sys/fs/cgroup/cpu/memory.limit_in_bytes", Bytes(kMiB)}},
     200 * kMiB},
    {"V2OwnGroup",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/user.slice/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/memory.current", Bytes(6 * kGiB)},
      {"sys/fs/cgroup/user.slice/memory.max", "max\n"},
      {"sys/fs/cgroup/user.slice/memory.current", Bytes(2 * kGiB)},
      {"sys/fs/cgroup/user.slice/app/memory.max", Bytes(3 * kGiB)},
      {"sys/fs/cgroup/user.slice/app/memory.current", Bytes(1 * kGiB)}},
     2 * kGiB},
    {"V2ParentTighterThanOwn",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/slice/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/slice/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/slice/memory.current", Bytes(1 * kGiB - 100 * kMiB)},
      {"sys/fs/cgroup/slice/app/memory.max", Bytes(2 * kGiB)},
      {"sys/fs/cgroup/slice/app/memory.current", Bytes(512 * kMiB)}},
     100 * kMiB},
    {"V1ParentTighterThanOwn",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "4:memory:/outer/inner\n"},
      {"proc/self/mountinfo", kV1Mounts},
      {"sys/fs/cgroup/memory/outer/memory.limit_in_bytes", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/memory/outer/memory.usage_in_bytes", Bytes(768 * kMiB)},
      {"sys/fs/cgroup/memory/outer/inner/memory.limit_in_bytes", kV1Unlimited},
      {"sys/fs/cgroup/memory/outer/inner/memory.usage_in_bytes", Bytes(700 * kMiB)}},
     256 * kMiB},
    {"UnlimitedGroupsLeaveMemAvailable",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/a/b\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/a/memory.max", "max\n"},
      {"sys/fs/cgroup/a/memory.current", Bytes(3 * kGiB)},
      {"sys/fs/cgroup/a/b/memory.max", "max\n"},
      {"sys/fs/cgroup/a/b/memory.current", Bytes(3 * kGiB)}},
     8 * kGiB},
    {"UsageBeyondLimitLeavesNothing",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", Bytes(100 * kMiB)},
      {"sys/fs/cgroup/app/memory.current", Bytes(101 * kMiB)}},
     0},
    // A container sees its own group at the top of the mount.
    {"MountShowsAGroupAsItsTop",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/docker/abc/worker\n"},
      {"proc/self/mountinfo", "30 25 0:26 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"sys/fs/cgroup/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/memory.current", Bytes(256 * kMiB)},
      {"sys/fs/cgroup/worker/memory.max", Bytes(2 * kGiB)},
      {"sys/fs/cgroup/worker/memory.current", Bytes(128 * kMiB)}},
     768 * kMiB},
    // The mount shows another group, not one on this process's path.
    {"GroupOutsideTheMountIsNotVisible",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/elsewhere\n"},
      {"proc/self/mountinfo", "30 25 0:26 /docker/abc /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
      {"sys/fs/cgroup/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/elsewhere/memory.max", Bytes(1 * kMiB)}},
     8 * kGiB},
    {"MountPointWithEscapedSpace",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", "30 25 0:26 / /cg\\040root rw - cgroup2 none rw\n"},
      {"cg root/app/memory.max", Bytes(64 * kMiB)},
      {"cg root/app/memory.current", Bytes(0)}},
     64 * kMiB},
    {"V1HierarchyWithoutMemoryIgnored",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "2:cpu,cpuacct:/box\n"},
      {"proc/self/mountinfo",
       "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"},
      {"sys/fs/cgroup/cpu/box/memory.limit_in_bytes", Bytes(kMiB)}},
     8 * kGiB},
    // The page cache a group's files left in its usage is given back on
    // demand: the inactive part counts as room, as the kernel reclaims it
    // first; active pages stay taken.
    {"V1PageCacheOfAFileReadCountsAsRoom",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "4:memory:/box\n"},
      {"proc/self/mountinfo", kV1Mounts},
      {"sys/fs/cgroup/memory/box/memory.limit_in_bytes", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/memory/box/memory.usage_in_bytes", Bytes(800 * kMiB)},
      {"sys/fs/cgroup/memory/box/memory.stat",
       "cache 786432000\ninactive_file 0\ntotal_inactive_file " + std::to_string(750 * kMiB) +
           "\ntotal_active_file 1048576\ntotal_dirty 0\ntotal_writeback 0\n"}},
     974 * kMiB},
    {"V2PageCacheOfAFileReadCountsAsRoom",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/app/memory.current", Bytes(800 * kMiB)},
      {"sys/fs/cgroup/app/memory.stat",
       "anon 52428800\nfile 786432000\nactive_file 0\n"
       "inactive_file 786432000\nfile_dirty 0\n"}},
     974 * kMiB},
    // A trajectory just written leaves its pages dirty for as long as half a
    // minute; under pressure the kernel writes them back and takes them like
    // clean ones, so the inactive file pages count as room, dirty or not.
    {"DirtyPageCacheTakenForUsedMemory",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/app/memory.current", Bytes(620 * kMiB)},
      {"sys/fs/cgroup/app/memory.stat",
       "anon " + std::to_string(20 * kMiB) + "\nfile " + std::to_string(600 * kMiB) +
           "\nactive_file 0\n" + "inactive_file " + std::to_string(600 * kMiB) + "\nfile_dirty " +
           std::to_string(600 * kMiB) + "\nfile_writeback 0\n"}},
     1004 * kMiB},
    {"V1DirtyAndWrittenBackPageCacheTakenForUsedMemory",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "4:memory:/box\n"},
      {"proc/self/mountinfo", kV1Mounts},
      {"sys/fs/cgroup/memory/box/memory.limit_in_bytes", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/memory/box/memory.usage_in_bytes", Bytes(800 * kMiB)},
      {"sys/fs/cgroup/memory/box/memory.stat",
       "total_inactive_file " + std::to_string(700 * kMiB) + "\ntotal_dirty " +
           std::to_string(300 * kMiB) + "\ntotal_writeback " + std::to_string(100 * kMiB) + "\n"}},
     924 * kMiB},
    // The dirty and writeback figures count pages on both lists: the dirty
    // pages of the active list stay taken with the rest of it.
    {"DirtyPagesOnTheActiveListStayTaken",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/app/memory.current", Bytes(800 * kMiB)},
      {"sys/fs/cgroup/app/memory.stat", "active_file " + std::to_string(500 * kMiB) +
                                            "\ninactive_file " + std::to_string(100 * kMiB) +
                                            "\nfile_dirty " + std::to_string(400 * kMiB) +
                                            "\nfile_writeback 0\n"}},
     324 * kMiB},
    {"ActivePageCacheStaysTaken",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/app/memory.current", Bytes(800 * kMiB)},
      {"sys/fs/cgroup/app/memory.stat", "active_file " + std::to_string(600 * kMiB) +
                                            "\ninactive_file " + std::to_string(100 * kMiB) +
                                            "\nfile_dirty 0\nfile_writeback 0\n"}},
     324 * kMiB},
    // Each group on the path weighs its own cache: the parent's is its own.
    {"ParentsPageCacheCountsInTheParentOnly",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/slice/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/slice/memory.max", Bytes(2 * kGiB)},
      {"sys/fs/cgroup/slice/memory.current", Bytes(1900 * kMiB)},
      {"sys/fs/cgroup/slice/memory.stat", "inactive_file " + std::to_string(1500 * kMiB) + "\n"},
      {"sys/fs/cgroup/slice/app/memory.max", Bytes(1 * kGiB)},
      {"sys/fs/cgroup/slice/app/memory.current", Bytes(900 * kMiB)},
      {"sys/fs/cgroup/slice/app/memory.stat", "inactive_file 0\n"}},
     124 * kMiB},
    {"UnreadableLimitCountsAsNone",
     {{"proc/meminfo", kMemInfo8G},
      {"proc/self/cgroup", "0::/app\n"},
      {"proc/self/mountinfo", kV2Mounts},
      {"sys/fs/cgroup/app/memory.max", "garbage\n"},
      {"sys/fs/cgroup/app/memory.current", Bytes(kGiB)}},
     8 * kGiB},
};

// Writes the row's files below a directory of its own before the test and removes them after it,
// so no row sees the files of another.
class MemoryRoom : public testing::TestWithParam<TBudgetRow> {
protected:
    void SetUp() override {
        // The row's name in the path gives each row a separate tree.
        root_ =
            fs::temp_directory_path() /
            ("vitrell_budget_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + GetParam().name);
        // Files left by a run that ended before TearDown would otherwise count as part of this
        // row's machine. A missing directory is no error here.
        fs::remove_all(root_);
        for (const auto& [path, contents] : GetParam().files) {
            // An output stream creates the file but not the directories above it.
            fs::create_directories((root_ / path).parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the test reads the file.
            std::ofstream(root_ / path) << contents;
        }
        // For the row without files the loop creates nothing. The root then exists but is empty,
        // so what is tested is missing files, not a missing root.
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(MemoryRoom, IsTheLeastOfEveryLimit) {
    EXPECT_EQ(MemoryRoomUnder(root_), GetParam().room);
}

// Names the tests after their rows, where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Trees, MemoryRoom, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<TBudgetRow>& row) {
                             return std::string(row.param.name);
                         });

// The one test here on the real machine. Its figures are not known beforehand, so it can check
// bounds but no exact value.
TEST(MemoryBudget, ThisProcessHasRoomAndALimit) {
    const std::uint64_t available = AvailableMemoryBytes();
    EXPECT_GT(available, 0U);
#if defined(__linux__)
    // The process's own figure may be lower than what the real /proc and /sys give, but not
    // higher.
    EXPECT_LE(available, MemoryRoomUnder("/"));
#endif
}

// Small requests share one reading of the room; large ones and the sum of
// small ones since the last reading make the next request read again.
class RoomReading : public testing::Test {
protected:
    // Stands in for the kernel: the reading object calls the lambda when it wants a fresh figure,
    // and reads_ counts those calls. The lambda looks at room_ at that moment, so a test can
    // change the room between two requests and see whether the change was noticed.
    bool Fits(std::uint64_t bytes) {
        return reading_.Fits(bytes, [this] {
            ++reads_;
            return room_;
        });
    }
    TRoomReading reading_;
    std::uint64_t room_ = kGiB;
    int reads_ = 0;
};

TEST_F(RoomReading, KeysTypedIntoALongListingShareOneReading) {
    // A typed key asks for 128 KiB: 64 keys are 8 MiB, one reading.
    for (int key = 0; key < 64; ++key)
        EXPECT_TRUE(Fits(128 * 1024));
    EXPECT_EQ(reads_, 1);
    // One more key goes past the sum that one reading may serve, so the room is read a second
    // time.
    EXPECT_TRUE(Fits(128 * 1024));
    EXPECT_EQ(reads_, 2);
}

TEST_F(RoomReading, LargeRequestsAlwaysReadAndTheNextRequestReadsAgain) {
    // A request of exactly kSmallRequestBytes already counts as large, so each of these two reads
    // for itself.
    EXPECT_TRUE(Fits(kSmallRequestBytes));
    EXPECT_TRUE(Fits(kSmallRequestBytes));
    EXPECT_EQ(reads_, 2);
    // Small enough to share a reading, but the large request before it has used up the last one,
    // hence a third.
    EXPECT_TRUE(Fits(1024));
    EXPECT_EQ(reads_, 3);
}

TEST_F(RoomReading, ASmallRequestTheLastReadingCannotCoverReadsAgain) {
    // Two requests of 100 KiB fit in one reading of 250 KiB, as each grant is taken off what was
    // read.
    room_ = 250 * 1024;
    EXPECT_TRUE(Fits(100 * 1024));
    EXPECT_TRUE(Fits(100 * 1024));
    EXPECT_EQ(reads_, 1);
    // 50 KiB left of the reading: the room is read again, and what it says holds.
    room_ = 60 * 1024;
    // The fresh reading of 60 KiB can't hold 100 KiB either, so this is a refusal by the new
    // figure, not by the remainder of the old.
    EXPECT_FALSE(Fits(100 * 1024));
    EXPECT_EQ(reads_, 2);
    // A refusal doesn't stick: with the room back, a large request reads again and fits.
    room_ = kGiB;
    EXPECT_TRUE(Fits(kSmallRequestBytes));
}

TEST_F(RoomReading, ALimitLoweredSinceTheLastReadingIsSeenAfterAtMostTheSmallSum) {
    EXPECT_TRUE(Fits(512 * 1024));
    // From here the kernel has nothing left, but the ledger of small requests still rests on the
    // old reading of 1 GiB.
    room_ = 0;
    // The first grant came from the same reading, so it counts towards the sum.
    std::uint64_t granted = 512 * 1024;
    // Grants go on from the old reading until their sum forces a new one, which finds 0 and ends
    // the loop.
    while (Fits(512 * 1024))
        granted += 512 * 1024;
    EXPECT_LE(granted, kSmallBetweenReadingsBytes);
    // One reading for the first request and one for the request that was refused.
    EXPECT_EQ(reads_, 2);
}

// A sweep's jobs ask for their arrays at once, and the kernel counts each
// job's pages only as its steps write them: what one job was granted must
// count for the next, but the pages it has written, already in the kernel's
// figures, only once. Another job holds a claim on kOther bytes of a real
// buffer, placed or not, written or not; the room the fake kernel reports is
// the same in every row, as a kernel counting only the pages written would.
constexpr std::uint64_t kOther = 8 * kMiB;

// One request weighed against at most one other claim. Placed has a meaning only where other is
// set.
struct TLedgerRow {
    const char* name;
    // Two figures, memory first and address space second. A grant has to fit in both.
    TRawRoom room;
    std::uint64_t request;
    TMemoryLedger::TOutcome outcome;
    bool other;  // another claim holds kOther
    bool placed;
    bool written;
};

void PrintTo(const TLedgerRow& row, std::ostream* out) {
    *out << row.name;
}

using TOutcome = TMemoryLedger::TOutcome;
// In each of these one figure is unlimited, so the outcome of a row hangs on the other alone.
const TRawRoom kMemoryGiB{kGiB, kUnlimitedMemory};
const TRawRoom kAddressGiB{kUnlimitedMemory, kGiB};

// A request that doesn't fit now waits if it would fit once the other claim is gone, and is
// refused if it wouldn't. With 8 MiB of the other job's pages written, the kernel's 1 GiB already
// leaves them out, so freeing them would make 1 GiB + 8 MiB: a request of that less the margin
// waits, one byte more is refused. Unwritten arrays are missing from the memory figure and are
// taken off it, yet they are in the address space figure from their allocation on.
const TLedgerRow kLedgerRows[] = {
    {"AloneFitsUpToTheRoomLessTheMargin", kMemoryGiB, LessMargin(kGiB), TOutcome::kGranted, false,
     false, false},
    {"AloneOneByteMoreIsRefused", kMemoryGiB, LessMargin(kGiB) + 1, TOutcome::kRefused, false,
     false, false},
    {"AnotherJobsGrantNotYetAllocatedIsTaken", kMemoryGiB, LessMargin(kGiB), TOutcome::kWait, true,
     false, false},
    {"AnotherJobsUnwrittenArraysHoldMemory", kMemoryGiB, LessMargin(kGiB), TOutcome::kWait, true,
     true, false},
    {"AnotherJobsWrittenPagesAreNotCountedTwice", kMemoryGiB, LessMargin(kGiB), TOutcome::kGranted,
     true, true, true},
    {"AnotherJobsAllocatedArraysAreInTheAddressSpaceAlready", kAddressGiB, LessMargin(kGiB),
     TOutcome::kGranted, true, true, false},
    {"AnotherJobsGrantNotYetAllocatedTakesAddressSpace", kAddressGiB, LessMargin(kGiB),
     TOutcome::kWait, true, false, false},
    {"FitsOnceAnotherJobsWrittenPagesAreFreed", kMemoryGiB, LessMargin(kGiB + kOther),
     TOutcome::kWait, true, true, true},
    {"TooLargeEvenAloneIsRefusedWithoutWaiting", kMemoryGiB, LessMargin(kGiB + kOther) + 1,
     TOutcome::kRefused, true, true, true},
};

class MemoryLedger : public testing::TestWithParam<TLedgerRow> {
protected:
    TMemoryLedger ledger_{[] { return GetParam().room; }};
};

TEST_P(MemoryLedger, WeighsARequestAgainstWhatOtherJobsHold) {
    const TLedgerRow& row = GetParam();
    // aligned_alloc needs a size that is a multiple of the alignment, as 8 MiB is of 2 MiB. So
    // aligned, the buffer shares no page with other data, and its memory has to go back through
    // free.
    const std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::aligned_alloc(2 * kMiB, kOther)), &std::free);
    ASSERT_NE(buffer, nullptr);
    // Writing is what makes the kernel back the pages; allocating them alone does not.
    if (row.written)
        std::memset(buffer.get(), 1, kOther);
    // Declared after the buffer, so the claim is destroyed first and never refers to freed memory.
    TMemoryClaim other(ledger_);
    if (row.other) {
        ASSERT_EQ(ledger_.TryGrant(kOther, other), TOutcome::kGranted);
        // Tells the ledger where the granted bytes lie, so that it can tell written pages from
        // those still to come.
        if (row.placed)
            other.Place(buffer.get(), kOther);
    }
    TMemoryClaim own(ledger_);
    // TryGrant reports kWait at once and doesn't block, which lets one thread check all three
    // outcomes.
    EXPECT_EQ(ledger_.TryGrant(row.request, own), row.outcome);
    // A claim that was refused or told to wait holds nothing.
    EXPECT_EQ(own.Granted(), row.outcome == TOutcome::kGranted ? row.request : 0U);
}

INSTANTIATE_TEST_SUITE_P(Jobs, MemoryLedger, testing::ValuesIn(kLedgerRows),
                         [](const testing::TestParamInfo<TLedgerRow>& row) {
                             return std::string(row.param.name);
                         });

TEST(MemoryLedgerWait, AJobThatFitsOnlyAloneRunsOnceTheOtherJobsArraysAreGone) {
    TMemoryLedger ledger([] { return kMemoryGiB; });
    // On the heap so that the claim can be ended at a chosen moment, while the job waits.
    auto other = std::make_unique<TMemoryClaim>(ledger);
    ASSERT_TRUE(ledger.Grant(kOther, *other));
    TMemoryClaim own(ledger);
    bool granted = false;
    // With the other claim's 8 MiB taken off, the whole room less the margin doesn't fit, so Grant
    // blocks in this thread.
    std::thread job([&] { granted = ledger.Grant(LessMargin(kGiB), own); });
    // The other claim may go only once the job is waiting. Released earlier, it would let the job
    // through at once and the wake-up would go untested.
    while (ledger.Waiting() == 0)
        std::this_thread::yield();
    other.reset();
    // The join also orders the thread's write to granted, a plain bool, before the read below.
    job.join();
    EXPECT_TRUE(granted);
    EXPECT_EQ(own.Granted(), LessMargin(kGiB));
}

TEST(MemoryLedgerWait, AGrantLeavesTheLedgerWithItsClaim) {
    TMemoryLedger ledger([] { return kMemoryGiB; });
    {
        TMemoryClaim claim(ledger);
        ASSERT_TRUE(ledger.Grant(kOther, claim));
        // The claim has no buffer placed, so all its bytes are taken off the room, and the margin
        // is worked on what remains.
        EXPECT_EQ(ledger.Available(), LessMargin(kGiB - kOther));
    }
    // The end of the scope destroyed the claim, and its bytes are available again without any
    // other call.
    EXPECT_EQ(ledger.Available(), LessMargin(kGiB));
}

}  // namespace
