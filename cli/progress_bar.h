// A one-line progress bar on standard error, redrawn in place; nothing at all
// when standard error is not a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

class TProgressBar {
public:
    TProgressBar(std::FILE* err, bool terminal) : err_(err), terminal_(terminal) {}
    // Redraws at most ten times a second, and always for the last run.
    void Show(std::size_t done, std::size_t total);
    // Wipes the bar so that a line can be written in its place.
    void Clear();

private:
    std::FILE* err_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};
