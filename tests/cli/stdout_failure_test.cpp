// Standard output that refuses the text, as a full disk does: the program
// says so and fails instead of reporting success, and stops writing (and
// computing) at the first refusal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::ReadStream;
using vitrell_test::TestPlatform;

// A disk with room for capacity bytes: a write beyond it stores what fits
// and fails with ENOSPC, as write(2) does on its retry for the rest (stdio
// takes a cookie's short count for an error without a reason).
struct TSmallDisk {
    std::size_t capacity;
    std::size_t stored = 0;
    int writesRefused = 0;
};

ssize_t WriteToDisk(void* cookie, const char* /*data*/, std::size_t size) {
    auto& disk = *static_cast<TSmallDisk*>(cookie);
    const std::size_t room = disk.capacity - disk.stored;
    if (size > room) {
        disk.stored += room;
        ++disk.writesRefused;
        errno = ENOSPC;
        return -1;
    }
    disk.stored += size;
    return static_cast<ssize_t>(size);
}

struct TFullDiskCase {
    std::string name;
    std::vector<std::string> args;
    std::size_t capacity;
};

class CliStdoutOnAFullDisk : public testing::TestWithParam<TFullDiskCase> {};

TEST_P(CliStdoutOnAFullDisk, FailsWithTheReasonAndStopsWriting) {
    const TFullDiskCase& row = GetParam();
    TSmallDisk disk{row.capacity};
    cookie_io_functions_t io{};
    io.write = WriteToDisk;
    std::FILE* out = fopencookie(&disk, "w", io);
    ASSERT_NE(out, nullptr);
    std::FILE* err = std::tmpfile();
    const int status = CliMain(row.args, TestPlatform(), out, err);
    std::fclose(out);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ReadStream(err),
              "vitrell-cli: cannot write standard output: No space left on device\n");
    EXPECT_EQ(disk.stored, row.capacity);
    // Stopped at the first refusal, the rest not made: one call, which may
    // try both stdio's buffer and its own block, meets the full disk.
    EXPECT_LE(disk.writesRefused, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliStdoutOnAFullDisk,
    testing::Values(
        TFullDiskCase{"listing_on_a_full_disk", {}, 0},
        TFullDiskCase{
            "detailed_listing_filling_the_disk", {"--detailed", "--steps", "100000"}, 64 * 1024},
        TFullDiskCase{"fingerprint_on_a_full_disk", {"--fingerprint", "--steps", "3"}, 0},
        TFullDiskCase{
            "fingerprint_after_a_listing_that_fits", {"--fingerprint", "--steps", "3"}, 120},
        TFullDiskCase{"trajectory_on_stdout_filling_the_disk",
                      {"--trajectory", "-", "--steps", "100000"},
                      64 * 1024},
        TFullDiskCase{"sweep_filling_the_disk",
                      {"--sweep", "r=20:30:1", "--steps", "100", "--jobs", "1"},
                      200},
        TFullDiskCase{"help_on_a_full_disk", {"--help"}, 0},
        TFullDiskCase{"version_on_a_full_disk", {"--version"}, 0}),
    vitrell_test::TRowName{});

// A run that fails after its lines were lost reports both, and the lost
// lines decide the status: the caller has neither the lines nor the run.
TEST(CliStdoutOnAFullDiskAndAFailedRun, ReportsBothAndFailsAsAWrite) {
    TSmallDisk disk{0};
    cookie_io_functions_t io{};
    io.write = WriteToDisk;
    std::FILE* out = fopencookie(&disk, "w", io);
    ASSERT_NE(out, nullptr);
    std::FILE* err = std::tmpfile();
    const int status =
        CliMain({"--detailed", "--steps", "2", "--h", "1e200"}, TestPlatform(), out, err);
    std::fclose(out);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ReadStream(err),
              "Floating point overflow.\n"
              "vitrell-cli: cannot write standard output: No space left on device\n");
}

}  // namespace
