// The failures a run or a window action can meet. Each carries the text the
// user reads in the error box; the box itself lives in the window.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A parameter text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// 0/0, or a real beyond the signed 64-bit range converted to an integer.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// A non-zero value divided by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

// A value beyond the double range where it is rounded to double.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// The trajectory or the listing would not fit in the memory the system can give.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

// A measure of chaos that a run cannot give: a transient that leaves no step
// to measure, or a step h of 0, which makes no time to divide by.
class EMeasureError : public Exception {
public:
    using Exception::Exception;
};

// A plot's picture that cannot leave the window: no clipboard to open, or a
// file that cannot be written.
class EPlotExportError : public Exception {
public:
    using Exception::Exception;
};

// The user ended the run before it finished: the cancel button, or the window
// closing during the run.
class ERunCancelled : public Exception {
public:
    ERunCancelled() : Exception("Расчёт прерван пользователем.") {}
};

// Out of line, so that the checks in hot arithmetic stay small. Marked cold:
// without it the compiler lays out the step loop around the throw paths and
// the exact scheme runs about a fifth slower.
[[noreturn]] [[gnu::cold]] void ThrowInvalidOp();
[[noreturn]] [[gnu::cold]] void ThrowZeroDivide();
[[noreturn]] [[gnu::cold]] void ThrowOverflow();
