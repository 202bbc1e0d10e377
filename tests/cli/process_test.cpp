// vitrell-cli as a process, for what only a process shows: the signals that
// end it, and a standard output that the caller closed or pointed at a full
// device.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/cli/cli_child.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

namespace fs = std::filesystem;

using vitrell_test::PrintTo;
using vitrell_test::ReadFile;
using vitrell_test::ReadToEnd;
using vitrell_test::TProcess;
using vitrell_test::TScratchDir;
using vitrell_test::TStdout;

// The program with "--separator ," first, standard error to errPath.
TProcess Start(std::vector<std::string> args, TStdout stdoutKind, const fs::path& errPath,
               rlim_t fileSizeLimit = RLIM_INFINITY) {
    args.insert(args.begin(), {"--separator", ","});
    vitrell_test::TChildSetup setup;
    setup.stdoutKind = stdoutKind;
    setup.errPath = errPath;
    setup.fileSizeLimit = fileSizeLimit;
    setup.pipeBytes = 4096;
    return vitrell_test::StartChild(VITRELL_CLI, args, setup);
}

int Wait(pid_t pid) {
    return vitrell_test::WaitChild(pid);
}

// Whether the folder holds a file whose name has part in it, within 60 s.
bool AppearsIn(const fs::path& dir, const std::string& part) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().find(part) != std::string::npos)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct TSignalCase {
    std::string name;
    int signal;
    // Ended by closing standard output's reader instead of by kill.
    bool closeReader;
};

class CliSignals : public testing::TestWithParam<TSignalCase> {};

// The detailed listing fills the pipe nobody reads, so the program waits
// there with its temporary file open until the signal comes.
TEST_P(CliSignals, RemoveTheTemporaryFileAndEndTheProgram) {
    const TSignalCase& row = GetParam();
    const TScratchDir dir;
    const fs::path csv = dir.Path() / "run.csv";
    std::ofstream(csv) << "old\n";
    const TProcess process =
        Start({"--detailed", "--steps", "200000", "--trajectory", csv.string()}, TStdout::kPipe,
              dir.Path() / "err.txt");
    ASSERT_GT(process.pid, 0);
    const bool opened = AppearsIn(dir.Path(), "run.csv.tmp-");
    if (row.closeReader)
        close(process.reader);
    else
        kill(process.pid, row.signal);
    const int status = Wait(process.pid);
    if (!row.closeReader)
        close(process.reader);
    ASSERT_TRUE(opened) << "no temporary file appeared";
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), row.signal);
    EXPECT_EQ(ReadFile(csv), "old\n");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"err.txt", "run.csv"}));
}

INSTANTIATE_TEST_SUITE_P(Rows, CliSignals,
                         testing::Values(TSignalCase{"terminate", SIGTERM, false},
                                         TSignalCase{"hang_up", SIGHUP, false},
                                         TSignalCase{"interrupt", SIGINT, false},
                                         TSignalCase{"quit", SIGQUIT, false},
                                         TSignalCase{"user_signal", SIGUSR1, false},
                                         TSignalCase{"reader_gone", SIGPIPE, true}),
                         vitrell_test::TRowName{});

struct TStdoutCase {
    std::string name;
    std::vector<std::string> args;  // {dir}: the scratch folder
    TStdout stdoutKind;
    std::string err;
};

class CliStdoutRefused : public testing::TestWithParam<TStdoutCase> {};

TEST_P(CliStdoutRefused, FailsWithTheReasonAndReplacesNothing) {
    const TStdoutCase& row = GetParam();
    const TScratchDir dir;
    std::vector<std::string> args;
    for (std::string arg : row.args) {
        if (arg.starts_with("{dir}"))
            arg = dir.Path().string() + arg.substr(5);
        args.push_back(arg);
    }
    const TProcess process = Start(args, row.stdoutKind, dir.Path() / "err.txt");
    ASSERT_GT(process.pid, 0);
    const int status = Wait(process.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(dir.Path() / "err.txt"), row.err);
    // A trajectory is not written when the listing is lost.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"err.txt"});
}

const std::string kClosed = "vitrell-cli: cannot write standard output: Bad file descriptor\n";
const std::string kFull = "vitrell-cli: cannot write standard output: No space left on device\n";

INSTANTIATE_TEST_SUITE_P(
    Rows, CliStdoutRefused,
    testing::Values(
        TStdoutCase{"listing_to_a_closed_stdout", {}, TStdout::kClosed, kClosed},
        TStdoutCase{"fingerprint_to_a_closed_stdout", {"--fingerprint"}, TStdout::kClosed, kClosed},
        TStdoutCase{"sweep_to_a_closed_stdout",
                    {"--sweep", "r=20:22:1", "--jobs", "2"},
                    TStdout::kClosed,
                    kClosed},
        TStdoutCase{"help_to_a_closed_stdout", {"--help"}, TStdout::kClosed, kClosed},
        TStdoutCase{"trajectory_file_with_a_closed_stdout",
                    {"--steps", "3", "--trajectory", "{dir}/run.csv"},
                    TStdout::kClosed,
                    kClosed},
        TStdoutCase{"listing_to_dev_full", {}, TStdout::kDevFull, kFull},
        TStdoutCase{
            "sweep_to_dev_full", {"--sweep", "r=20:22:1", "--jobs", "2"}, TStdout::kDevFull, kFull},
        TStdoutCase{"help_to_dev_full", {"--help"}, TStdout::kDevFull, kFull}),
    vitrell_test::TRowName{});

struct TCutShortCase {
    std::string name;
    std::vector<std::string> args;  // {dir}: the scratch folder
    std::string err;
};

class CliPicturesCutShort : public testing::TestWithParam<TCutShortCase> {};

// The fault: a picture that the disk took only in part ("cannot write
// p/xy.png: Unknown error" on a disk filling up) lost the system's reason,
// libpng added a line of its own on standard error, and an SVG cut short
// passed as written. A file size limit of 1 KiB makes the write short by
// construction: every picture here is larger. /dev/full refuses the first
// byte.
TEST_P(CliPicturesCutShort, FailWithTheSystemsReasonAndLeaveNothing) {
#if !VITRELL_CLI_PICTURES
    GTEST_SKIP() << "this build of vitrell-cli makes no pictures";
#endif
    const TCutShortCase& row = GetParam();
    const TScratchDir dir;
    const auto placed = [&](std::string text) {
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, dir.Path().string());
        return text;
    };
    std::vector<std::string> args;
    for (const std::string& arg : row.args)
        args.push_back(placed(arg));
    const TProcess process = Start(args, TStdout::kPipe, dir.Path() / "err.txt", 1024);
    ASSERT_GT(process.pid, 0);
    // The listing, read so that the program never waits on a full pipe.
    ReadToEnd(process.reader);
    const int status = Wait(process.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(dir.Path() / "err.txt"), placed(row.err));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"err.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliPicturesCutShort,
    testing::Values(
        TCutShortCase{"plots_png",
                      {"--steps", "3000", "--plots", "{dir}/p", "--plots-size", "2000x2000"},
                      "vitrell-cli: cannot write {dir}/p/time.png: File too large\n"},
        TCutShortCase{"plots_svg",
                      {"--steps", "3000", "--plots", "{dir}/p", "--format", "svg"},
                      "vitrell-cli: cannot write {dir}/p/time.svg: File too large\n"},
        TCutShortCase{"plots_pdf",
                      {"--steps", "3000", "--plots", "{dir}/p", "--format", "pdf"},
                      "vitrell-cli: cannot write {dir}/p/time.pdf: File too large\n"},
        TCutShortCase{
            "diagram",
            {"--steps", "3000", "--sweep", "r=20:30:1", "--jobs", "2", "--diagram", "{dir}/d.png"},
            "vitrell-cli: cannot write {dir}/d.png: File too large\n"},
        TCutShortCase{"return_maps",
                      {"--steps", "30000", "--return-maps", "{dir}/rm.png"},
                      "vitrell-cli: cannot write {dir}/rm.png: File too large\n"},
        TCutShortCase{
            "diagram_to_dev_full",
            {"--steps", "3000", "--sweep", "r=20:30:1", "--jobs", "2", "--diagram", "/dev/full"},
            "vitrell-cli: cannot write /dev/full: No space left on device\n"},
        TCutShortCase{"return_maps_to_dev_full",
                      {"--steps", "30000", "--return-maps", "/dev/full"},
                      "vitrell-cli: cannot write /dev/full: No space left on device\n"}),
    vitrell_test::TRowName{});

// Whether the file holds at least count line breaks, within 60 s.
bool HoldsLines(const fs::path& path, std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        const std::string text = ReadFile(path);
        if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A sweep killed as a scheduler kills it, then started again with the same
// command, prints what the sweep prints in one go, and its record ends up
// with every value's line once.
TEST(CliSweepRecord, KilledAndStartedAgainFinishesTheSweepByteForByte) {
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    const std::vector<std::string> sweep = {"--steps", "30000", "--sweep", "r=20:59,9:0,1",
                                            "--jobs",  "2",     "--out",   record.string()};
    // Nobody reads its standard output: some 30 of the 400 lines fill the
    // pipe and the sweep waits there, so the kill comes during it.
    const TProcess killed = Start(sweep, TStdout::kPipe, dir.Path() / "killed.txt");
    ASSERT_GT(killed.pid, 0);
    const bool started = HoldsLines(record, 6);
    kill(killed.pid, SIGKILL);
    const int killedStatus = Wait(killed.pid);
    close(killed.reader);
    ASSERT_TRUE(started) << "no line reached the record";
    ASSERT_TRUE(WIFSIGNALED(killedStatus)) << "the sweep ended before the kill: " << killedStatus;
    const std::string left = ReadFile(record);
    const auto recorded = static_cast<std::size_t>(std::count(left.begin(), left.end(), '\n'));
    EXPECT_LT(recorded, 401U);

    const TProcess resumed = Start(sweep, TStdout::kPipe, dir.Path() / "resumed.txt");
    ASSERT_GT(resumed.pid, 0);
    const std::string out = ReadToEnd(resumed.reader);
    const int status = Wait(resumed.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir.Path() / "resumed.txt");

    const vitrell_test::TCliOutcome oneGo = vitrell_test::RunCli(
        {"--separator", ",", "--steps", "30000", "--sweep", "r=20:59,9:0,1", "--jobs", "2"});
    ASSERT_EQ(oneGo.status, 0) << oneGo.err;
    EXPECT_EQ(out, oneGo.out);
    // The header and each value's line once; the lines kept from before the
    // kill are the first lines of the record, as they were.
    const std::string whole = ReadFile(record);
    EXPECT_EQ(whole.substr(0, left.rfind('\n') + 1), left.substr(0, left.rfind('\n') + 1));
    // Appended as the runs ended: the same lines as a set.
    const auto sortedLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::size_t headerEnd = whole.find('\n') + 1;
    EXPECT_EQ(sortedLines(whole.substr(headerEnd)), sortedLines(oneGo.out));
}

}  // namespace
