// "\r" and a line of blanks wipe the bar; ANSI sequences are not needed.
#include "cli/progress_bar.h"

#include <string>

namespace {

// Draws a count of finished runs as a bar that overwrites itself. Show marks it visible and notes
// the time, and Clear wipes it only while it is visible.
constexpr std::size_t kBarWidth = 40;

}  // namespace

void TProgressBar::Show(std::size_t done, std::size_t total) {
    if (!terminal_ || total == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total && shown_ && now - last_ < std::chrono::milliseconds(100))
        return;
    last_ = now;
    // Integer division rounds down: 3 of 8 fills 15 cells, and the bar is full only once done
    // reaches total.
    const std::size_t filled = done * kBarWidth / total;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(err_, "\r[%s] %zu/%zu", bar.c_str(), done, total);
    std::fflush(err_);
    shown_ = true;
}

void TProgressBar::Clear() {
    if (!terminal_ || !shown_)
        return;
    std::fprintf(err_, "\r%*s\r", static_cast<int>(kBarWidth + 30), "");
    std::fflush(err_);
    shown_ = false;
}
