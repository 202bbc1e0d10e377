// Work a control asks for that looks at the events while it goes (a run, a
// long copy, a dialog of its own) starts from the event loop, once the
// handler of the event that asked for it has returned, and never inside
// another such work.
//
// Started inside a handler, such work lets the events it looks at delete the
// very widget that handler runs in: a plot's menu, which deletes itself once
// closed, was freed under Qt's feet by the run that opening the explorer
// made again, and the window died. Posted, the work starts with no handler
// on the stack but the event loop's own.
#pragma once

#include <functional>

class QWidget;

// Posts work to the event loop; it runs through the failure guard unless
// context is gone by then, or another posted work is still going (reached
// by a path the input shield does not hold, the accessibility bus for one),
// in which case it is dropped. The input given to context's window from now
// until the work has ended is held for after it, as the work's own input:
// a key typed just after Enter meets the run that Enter started, not the
// edits the run is about to read.
void PostWork(QWidget* context, std::function<void()> work);

// A slot for a signal: posts work each time it is called.
std::function<void()> Posted(QWidget* context, std::function<void()> work);

// Whether a posted work is going now; whether one is posted and not yet run.
bool PostedWorkGoing();
bool PostedWorkWaiting();
