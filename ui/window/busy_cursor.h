// The busy pointer over a run: shown while it computes, taken back however it
// ends, before any error box opens.
#pragma once

#include <string_view>

// Whether a run of this step count text takes long enough that the pointer
// should change on the screen before it starts (some 100 ms of work or more);
// a text that does not convert fails at once and waits for nothing.
bool RunTakesAMoment(std::string_view stepsText, std::string_view separator, bool detailed);

// Sets the application's override cursor to Qt::WaitCursor for its lifetime.
// With flush the change is sent to the display server at once, since the run
// blocks the event loop that would otherwise send it; user input is not
// processed on the way.
class TBusyCursor {
public:
    explicit TBusyCursor(bool flush);
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
