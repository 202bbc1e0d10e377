// A failure as the user reads it, in the window's error box, on the command
// line's standard error and in a sweep's line: the message of whatever was
// thrown, ended with a full stop where it needs one.
#pragma once

#include <string>
#include <string_view>

// The message of the exception being handled; call it inside a catch block.
// An Exception's own text, "Out of memory" for std::bad_alloc, what() of any
// other std::exception, and nothing for anything else.
std::string CurrentFailureMessage();

// The message with "." appended when its last character sorts after the full
// stop (every letter, digit and character beyond ASCII does; "!", "," and
// "." itself do not).
std::string FailureText(std::string_view message);
