// A sweep's record (--out) named by a path that is no file of its own: a
// device, a pipe, the program's own standard output, or a file far longer
// than a record, each refused before any of it is read; and a record whose
// one line is hundreds of megabytes, refused once a line's worth is read.
// These run the program as a child held to a memory limit and an alarm: a
// fault that came back would read until the limit or wait on a pipe until
// the alarm, and the test fails instead of taking the machine down with it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_child.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

namespace fs = std::filesystem;

using vitrell_test::PrintTo;
using vitrell_test::ReadFile;
using vitrell_test::TScratchDir;
using vitrell_test::TStdout;

const std::vector<std::string> kSweep = {"--separator", ".",         "--steps", "500",
                                         "--sweep",     "r=20:22:1", "--jobs",  "1"};

struct TTargetCase {
    const char* name;
    std::string record;  // "{dir}" is the scratch folder
    // Makes what the record names in the scratch folder, when not null.
    void (*make)(const fs::path& record);
    TStdout stdoutKind;   // kPipe, or kFile: {dir}/out.txt
    std::string message;  // after "vitrell-cli: --out: RECORD "
};

// A record of this sweep, then 2 GiB of holes after it: no disk space taken,
// and more than the memory limit if it were read.
void MakeHugeRecord(const fs::path& record) {
    std::vector<std::string> args = kSweep;
    args.insert(args.end(), {"--out", record.string()});
    ASSERT_EQ(vitrell_test::RunCli(args).status, 0);
    fs::resize_file(record, std::uintmax_t{2} << 30);
}

const std::string kCharacterDevice =
    "is a character device; a sweep's record must be a regular file";

void MakeFifo(const fs::path& record) {
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0) << std::strerror(errno);
}

const std::string kPipe = "is a pipe; a sweep's record must be a regular file";
const std::string kStandardOutput =
    "is standard output too; a sweep's record must be a file of its own: give another file";

const TTargetCase kTargetCases[] = {
    {"dev_zero_read_into_memory", "/dev/zero", nullptr, TStdout::kPipe, kCharacterDevice},
    {"dev_full_read_into_memory", "/dev/full", nullptr, TStdout::kPipe, kCharacterDevice},
    {"file_longer_than_a_record_read_into_memory", "{dir}/sweep.rec", MakeHugeRecord,
     TStdout::kPipe,
     "is 2147483648 bytes, more than a record of this sweep can hold; it is left as it is: give "
     "another file"},
    {"fifo_waits_in_read", "{dir}/sweep.fifo", MakeFifo, TStdout::kPipe, kPipe},
    {"standard_output_pipe_waits_in_read", "/dev/stdout", nullptr, TStdout::kPipe, kPipe},
    {"standard_output_file_gets_the_header_overwritten", "/dev/stdout", nullptr, TStdout::kFile,
     kStandardOutput},
    {"standard_output_redirected_to_the_record", "{dir}/out.txt", nullptr, TStdout::kFile,
     kStandardOutput},
    {"dev_null_says_invalid_argument", "/dev/null", nullptr, TStdout::kPipe, kCharacterDevice},
};

class SweepOutTarget : public testing::TestWithParam<TTargetCase> {};

TEST_P(SweepOutTarget, IsRefusedBeforeAnyOfItIsRead) {
    const TTargetCase& row = GetParam();
    const TScratchDir dir;
    std::string record = row.record;
    if (record.starts_with("{dir}"))
        record = dir.Path().string() + record.substr(5);
    if (row.make != nullptr)
        row.make(record);
    if (HasFatalFailure())
        return;
    // The child's /dev/stdout is not the test's, and the file given as its
    // standard output is made afresh: either is checked as standard output.
    const bool ownStdout = record == "/dev/stdout" || row.stdoutKind == TStdout::kFile;
    struct stat before {};
    ASSERT_TRUE(ownStdout || stat(record.c_str(), &before) == 0);

    std::vector<std::string> args = kSweep;
    args.insert(args.end(), {"--out", record});
    vitrell_test::TChildSetup setup;
    setup.stdoutKind = row.stdoutKind;
    setup.stdoutFile = dir.Path() / "out.txt";
    setup.errPath = dir.Path() / "err.txt";
    setup.guarded = true;
    const vitrell_test::TProcess child = vitrell_test::StartChild(VITRELL_CLI, args, setup);
    ASSERT_GT(child.pid, 0);
    const std::string out =
        row.stdoutKind == TStdout::kPipe ? vitrell_test::ReadToEnd(child.reader) : std::string();
    const int status = vitrell_test::WaitChild(child.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status)
                                   << (WTERMSIG(status) == SIGALRM ? " (the alarm: it hung)" : "");
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(dir.Path() / "err.txt"),
              "vitrell-cli: --out: " + record + " " + row.message + "\n");
    EXPECT_EQ(row.stdoutKind == TStdout::kPipe ? out : ReadFile(setup.stdoutFile), "");
    if (ownStdout)
        return;
    // Left as it was.
    struct stat after {};
    ASSERT_EQ(stat(record.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepOutTarget, testing::ValuesIn(kTargetCases),
                         vitrell_test::TRowName{});

// A sweep of a million values may have a record of a gigabyte, so a record
// of its header and one line of 700 MiB is not refused for its size: the
// line is, once more than the longest line of a sweep has been read of it.
TEST(SweepOutLines, AHugeLineIsRefusedWithoutReadingItWhole) {
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    const std::vector<std::string> sweep = {
        "--separator",         ".",      "--steps", "1",     "--sweep",
        "r=20:1019.999:0.001", "--jobs", "1",       "--out", record.string()};
    // The record's header as the program writes it: a sweep whose standard
    // output is closed writes the header and stops at its first line.
    vitrell_test::TChildSetup setup;
    setup.stdoutKind = TStdout::kClosed;
    setup.errPath = dir.Path() / "err.txt";
    setup.guarded = true;
    const vitrell_test::TProcess maker = vitrell_test::StartChild(VITRELL_CLI, sweep, setup);
    ASSERT_GT(maker.pid, 0);
    const int made = vitrell_test::WaitChild(maker.pid);
    ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 2) << ReadFile(setup.errPath);
    const std::string written = ReadFile(record);
    const std::string header = written.substr(0, written.find('\n') + 1);
    ASSERT_TRUE(header.starts_with("#vitrell-cli sweep\t")) << written.substr(0, 200);
    // The line is holes after its value: no disk space taken.
    std::ofstream(record, std::ios::binary | std::ios::trunc) << header << "20\t";
    fs::resize_file(record, std::uintmax_t{700} << 20);

    setup.stdoutKind = TStdout::kPipe;
    const vitrell_test::TProcess child = vitrell_test::StartChild(VITRELL_CLI, sweep, setup);
    ASSERT_GT(child.pid, 0);
    const std::string out = vitrell_test::ReadToEnd(child.reader);
    const int status = vitrell_test::WaitChild(child.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(setup.errPath),
              "vitrell-cli: --out: " + record.string() +
                  " line 2 is longer than any line of this sweep (1024 bytes); the file is left "
                  "as it is\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(fs::file_size(record), std::uintmax_t{700} << 20);
}

}  // namespace
