// vitrell-cli started as a child process, for what only a process shows: the
// signals that end it, the standard output its caller gave it, and files that
// would make a faulty build read without end or wait for ever.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace vitrell_test {

enum class TStdout {
    kPipe,     // a pipe whose other end the test holds
    kClosed,   // no descriptor 1 at all
    kDevFull,  // every write fails with ENOSPC
    kFile,     // a regular file, truncated first, as "> FILE" gives it
};

struct TChildSetup {
    TStdout stdoutKind = TStdout::kPipe;
    std::filesystem::path stdoutFile;  // for kFile
    std::filesystem::path errPath;     // standard error, truncated first
    // For a child that a returning fault would have read a device without
    // end or wait for ever: its memory held to kGuardMemory and an alarm after
    // kGuardSeconds, so that the test fails instead of taking the machine's
    // memory or hanging.
    bool guarded = false;
    // A file size limit, under which SIGXFSZ is ignored, so that a write
    // beyond it fails with EFBIG: a write cut short by construction.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // For kPipe, the pipe's size in bytes (0: the system's). One page makes
    // a program that writes more than that where nobody reads wait there,
    // however fast it makes what it writes.
    int pipeBytes = 0;
};

// Far above what a refused record costs (a few MiB, milliseconds), far below
// what the machine can give: reached only by a fault.
inline constexpr rlim_t kGuardMemory = rlim_t{1} << 30;
inline constexpr unsigned kGuardSeconds = 60;

struct TProcess {
    pid_t pid = -1;
    int reader = -1;  // standard output's other end, for kPipe
};

// AddressSanitizer maps terabytes of shadow memory at start, so under it the
// child's memory is held by the sanitizer's own limits, on one allocation and
// on resident memory, instead of an address-space limit, which it would not
// start under.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The environment for the child: the test's own, with the sanitizer's memory
// limit added when guarded under AddressSanitizer.
inline std::vector<std::string> ChildEnvironment(bool guarded) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    if (!guarded || !kAddressSanitizer)
        return environment;
    const std::string mib = std::to_string(kGuardMemory >> 20);
    const std::string limits =
        "allocator_may_return_null=1:max_allocation_size_mb=" + mib + ":hard_rss_limit_mb=" + mib;
    const auto given = std::find_if(environment.begin(), environment.end(), [](const auto& entry) {
        return entry.starts_with("ASAN_OPTIONS=");
    });
    if (given == environment.end())
        environment.push_back("ASAN_OPTIONS=" + limits);
    else
        *given += ":" + limits;
    return environment;
}

// Starts program with args, every signal at its default action and
// unblocked, whatever the test runner set, and no core file.
inline TProcess StartChild(const std::string& program, std::vector<std::string> args,
                           const TChildSetup& setup) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(setup.guarded);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (setup.stdoutKind == TStdout::kPipe && pipe(pipeEnds) != 0)
        return {};
    if (setup.stdoutKind == TStdout::kPipe && setup.pipeBytes > 0 &&
        fcntl(pipeEnds[1], F_SETPIPE_SZ, setup.pipeBytes) < 0)
        return {};
    int outFd = -1;
    if (setup.stdoutKind == TStdout::kFile) {
        outFd = open(setup.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    } else if (setup.stdoutKind == TStdout::kDevFull) {
        outFd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    }
    const int errFd = open(setup.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (setup.guarded) {
            if (!kAddressSanitizer) {
                const rlimit memory{kGuardMemory, kGuardMemory};
                setrlimit(RLIMIT_AS, &memory);
            }
            // Kept across exec; SIGALRM's default action ends the process.
            alarm(kGuardSeconds);
        }
        for (int signal = 1; signal < NSIG; ++signal)
            ::signal(signal, SIG_DFL);
        if (setup.fileSizeLimit != RLIM_INFINITY) {
            const rlimit fileSize{setup.fileSizeLimit, setup.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(errFd, STDERR_FILENO);
        if (setup.stdoutKind == TStdout::kPipe) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else if (setup.stdoutKind == TStdout::kClosed) {
            close(STDOUT_FILENO);
        } else {
            dup2(outFd, STDOUT_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(errFd);
    if (outFd >= 0)
        close(outFd);
    if (setup.stdoutKind == TStdout::kPipe)
        close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

inline int WaitChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Everything until the other end closes; closes fd.
inline std::string ReadToEnd(int fd) {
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

}  // namespace vitrell_test
