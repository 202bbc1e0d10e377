// The program's one way of reporting a failure: the error box, and the guard
// through which every slot enters the engine so that no exception reaches Qt.
#pragma once

#include <functional>
#include <string_view>

#include <QString>

// The text the box shows: the message, with "." appended when its last
// character's code point sorts after the full stop.
QString ErrorBoxText(std::string_view message);

// What the box shows of a message: its text, where a quoted text (between
// the first and the last ') too long for the screen keeps only its start and
// end around "…", and the details, the whole text, only when something was
// left out. A long message with no quote is shortened the same way as a whole.
struct TErrorBoxContent {
    QString text;
    QString details;
};
TErrorBoxContent ErrorBoxContent(std::string_view message);

// Shows the box: caption "Vitrell", the error icon, one OK button (and the
// details button when the text was shortened), modal to the whole application, and returns
// at once: the box stays until dismissed, and the window is usable again then.
void ShowErrorBox(std::string_view message);

// Where the box text goes instead of a box; tests record it. An empty sink
// restores the real box.
using TErrorSink = std::function<void(const QString& text)>;
void SetErrorSink(TErrorSink sink);

// Runs an action and shows whatever it throws: an Exception with its message,
// std::bad_alloc as "Out of memory", another std::exception with its what(),
// anything else as an empty box.
void ShowFailures(const std::function<void()>& action) noexcept;
