// A run's failure as the user reads it: the message the window's error box
// shows, without Qt.
#pragma once

#include <string>
#include <string_view>

// The message with "." appended when its last character's code point sorts
// after the full stop, as the error box writes it.
std::string FailureText(std::string_view message);
