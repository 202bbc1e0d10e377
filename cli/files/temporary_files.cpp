// The handler may only make async-signal-safe calls, so the paths sit in a
// fixed table of lock-free atomic pointers that it reads without a lock; it
// unlinks each, then raises the signal again with its default action, so the
// program ends as it would have, with the same status.
#include "cli/files/temporary_files.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// Files open at once: a run's trajectory and three plots, with room to spare.
constexpr int kSlots = 16;

static_assert(std::atomic<const char*>::is_always_lock_free);
std::atomic<const char*> gTemporaries[kSlots];

void RemoveAndEnd(int signal) {
    for (auto& slot : gTemporaries) {
        if (const char* path = slot.load())
            unlink(path);
    }
    // SA_RESETHAND has put back the default action; the signal is held
    // until the handler returns, and then ends the program.
    raise(signal);
}

// Every signal whose default action ends the program, but SIGKILL.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

void Handle(int signal) {
    struct sigaction before {};
    // A signal the caller ignores (nohup) or someone already handles is theirs.
    if (sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
        before.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kEndingSignals)
            Handle(signal);
        // The real-time signals end the program too.
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            Handle(signal);
    });
}

}  // namespace

bool RemoveOnSignal(const char* path) {
    InstallHandlers();
    for (auto& slot : gTemporaries) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return true;
    }
    return false;
}

void ForgetOnSignal(const char* path) {
    for (auto& slot : gTemporaries) {
        const char* held = path;
        if (slot.compare_exchange_strong(held, nullptr))
            return;
    }
}

TSignalsHeld::TSignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before_);
}

TSignalsHeld::~TSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}
