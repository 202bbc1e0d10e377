// vitrell-cli as a process, for what only a process shows: the signals that
// end it, and a standard output that the caller closed or pointed at a full
// device.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

namespace fs = std::filesystem;

using vitrell_test::PrintTo;

using vitrell_test::ReadFile;
using vitrell_test::TScratchDir;

enum class TStdout { kPipe, kClosed, kDevFull };

struct TProcess {
    pid_t pid = -1;
    int reader = -1;  // standard output's other end, for kPipe
};

// Starts the program with every signal at its default action and unblocked,
// whatever the test runner set, and no core file.
TProcess Start(std::vector<std::string> args, TStdout stdoutKind, const fs::path& errPath) {
    args.insert(args.begin(), VITRELL_CLI);
    args.insert(args.begin() + 1, {"--separator", ","});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (stdoutKind == TStdout::kPipe && pipe(pipeEnds) != 0)
        return {};
    // One page: a program that writes more than that where nobody reads
    // waits there, however fast it makes what it writes.
    if (stdoutKind == TStdout::kPipe && fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096) < 0)
        return {};
    const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        for (int signal = 1; signal < NSIG; ++signal)
            ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(errFd, STDERR_FILENO);
        if (stdoutKind == TStdout::kPipe) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else if (stdoutKind == TStdout::kClosed) {
            close(STDOUT_FILENO);
        } else {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, STDOUT_FILENO);
            close(full);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(errFd);
    if (stdoutKind == TStdout::kPipe)
        close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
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

std::string ReadToEnd(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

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
