// Each field is checked by making it again: a number read back to its double
// and written again, a failure made again from the exception that words it,
// and compared byte for byte with what the record holds.
#include "cli/sweep/record_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <system_error>

#include "cli/shortest_text.h"
#include "core/exceptions.h"
#include "core/measure_span.h"
#include "present/listing/failure_text.h"

namespace {

// Whether text is ShortestText's of a double (a finite one when finite).
bool IsShortestText(const std::string& text, std::string_view separator, bool finite) {
    // ShortestText writes std::to_chars' text with its point replaced.
    std::string plain = text;
    for (std::size_t at = 0; (at = plain.find(separator, at)) != std::string::npos; ++at)
        plain.replace(at, separator.size(), ".");
    double value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    if (error != std::errc() || stop != end || (finite && !std::isfinite(value)))
        return false;
    return ShortestText(value, separator) == text;
}

bool IsFingerprint(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The whole number in text after the first after, or nothing.
std::optional<std::int32_t> NumberAfter(const std::string& text, std::string_view after) {
    const std::size_t at = text.find(after);
    if (at == std::string::npos)
        return std::nullopt;
    const char* begin = text.data() + at + after.size();
    std::int32_t number = 0;
    if (std::from_chars(begin, text.data() + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

// Whether text is a failure that a sweep's run writes: its message as
// FailureText ends it.
bool IsRunFailure(const std::string& text) {
    // The step scheme's arithmetic, and memory for the trajectory (a
    // std::bad_alloc reads the same).
    const std::string messages[] = {EInvalidOp().Message(), EZeroDivide().Message(),
                                    EOverflow().Message(), EOutOfMemory().Message()};
    if (std::any_of(std::begin(messages), std::end(messages),
                    [&](const std::string& message) { return text == FailureText(message); })) {
        return true;
    }
    // With --lyapunov, a transient that leaves none of a value's steps, as
    // RunSpectrum words CheckTransient's failure: made again from the two
    // counts the text names.
    constexpr std::string_view kTransient = "--transient: ";
    if (!text.starts_with(kTransient))
        return false;
    const std::optional<std::int32_t> transient = NumberAfter(text, "the transient of ");
    const std::optional<std::int32_t> steps = NumberAfter(text, "the run's ");
    if (!transient)
        return false;
    try {
        CheckTransient(*transient, steps.value_or(1));
    } catch (const EMeasureError& e) {
        return text == FailureText(std::string(kTransient) + e.Message());
    }
    return false;
}

}  // namespace

std::optional<std::string> RecordFieldsProblem(const std::vector<std::string>& fields,
                                               std::string_view separator, bool fingerprint) {
    if (fields.size() == 1) {
        if (!IsRunFailure(fields[0]))
            return "its failure is none that a run reports";
        return std::nullopt;
    }
    const std::size_t least = fingerprint ? 4 : 3;
    if (fields.size() != least && fields.size() != least + 1)
        return "it has " + std::to_string(fields.size()) + " fields after its value";
    // A run whose end leaves the double range fails as an overflow, so x, y
    // and z are finite; lambda1 is written as the measure gives it.
    static constexpr const char* kNames[] = {"x", "y", "z", "lambda1"};
    for (std::size_t i = 0, number = 0; i < fields.size(); ++i) {
        if (fingerprint && i == 3) {
            if (!IsFingerprint(fields[i]))
                return "its fingerprint is not 64 lowercase hexadecimal digits";
            continue;
        }
        if (!IsShortestText(fields[i], separator, number < 3))
            return std::string("its ") + kNames[number] +
                   " is not a number as the sweep writes one";
        ++number;
    }
    return std::nullopt;
}
