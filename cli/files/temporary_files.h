// Temporary files that a signal ending the program removes first: SIGTERM,
// SIGINT, SIGHUP, SIGPIPE and every other signal whose default is to end
// the program. Only SIGKILL, which cannot be caught, leaves them behind.
#pragma once

#include <signal.h>

// Registers path to be removed if a signal ends the program; path must stay
// valid until ForgetOnSignal. The handlers are installed on first use, for
// each signal that is not ignored or handled already. False when more files
// than the fixed table holds are open at once.
bool RemoveOnSignal(const char* path);
void ForgetOnSignal(const char* path);

// Holds back every signal while alive, so that a file made and registered in
// its scope cannot be left between the two.
class TSignalsHeld {
public:
    TSignalsHeld();
    ~TSignalsHeld();
    TSignalsHeld(const TSignalsHeld&) = delete;
    TSignalsHeld& operator=(const TSignalsHeld&) = delete;

private:
    sigset_t before_{};
};
