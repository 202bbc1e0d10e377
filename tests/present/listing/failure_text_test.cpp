// A failure as the user reads it: the message of whatever was thrown, and the
// full stop the error box, the command line and a sweep's line all end it
// with.
#include "present/listing/failure_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "core/exceptions.h"
#include "tests/support/rows.h"

namespace {

// Checks the two halves of reporting a failure: FailureText turns a message into a closed
// sentence, and CurrentFailureMessage turns the exception being handled into a message. Each half
// has its own table and is tested alone, so the messages expected from exceptions carry no added
// full stop.
struct TFailureCase {
    std::string name;
    std::string message;
    std::string want;
};

class FailureTexts : public testing::TestWithParam<TFailureCase> {};

// The rows pin a rule on the last character: one that sorts after '.' gets a stop, while '.'
// itself and '!' before it do not. Cyrillic and emoji end in bytes above 0x7F, which a signed char
// would hold as negative and wrongly sort before '.'.
TEST_P(FailureTexts, EndAsTheErrorBoxEndsThem) {
    EXPECT_EQ(FailureText(GetParam().message), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailureTexts,
    testing::Values(TFailureCase{"letter_gets_a_stop", "Out of memory", "Out of memory."},
                    TFailureCase{"stop_stays_single", "done.", "done."},
                    TFailureCase{"below_the_stop_gets_none", "what!", "what!"},
                    TFailureCase{"slash_after_the_stop_gets_one", "a/", "a/."},
                    TFailureCase{"cyrillic_gets_a_stop", "\xD0\xB0", "\xD0\xB0."},
                    TFailureCase{"emoji_gets_a_stop", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80."},
                    // Shown as U+FFFD after the dash, which sorts after '.'.
                    TFailureCase{"broken_character_after_a_dash_gets_a_stop", "-\x80", "-\x80."},
                    TFailureCase{"empty_stays_empty", "", ""}),
    vitrell_test::TRowName{});

struct TThrownCase {
    std::string name;
    std::function<void()> thrower;
    std::string want;
};

class ThrownMessages : public testing::TestWithParam<TThrownCase> {};

TEST_P(ThrownMessages, AreWhatTheUserReads) {
    // Not empty, because the last row expects an empty message and would otherwise pass even if
    // nothing were thrown.
    std::string message = "not caught";
    try {
        GetParam().thrower();
    } catch (...) {
        // Takes no argument and reads the exception in flight, so it has to be called inside the
        // handler.
        message = CurrentFailureMessage();
    }
    EXPECT_EQ(message, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ThrownMessages,
    testing::Values(TThrownCase{"exception_its_message", [] { throw EZeroDivide(); },
                                "Floating point division by zero"},
                    TThrownCase{"bad_alloc_out_of_memory", [] { throw std::bad_alloc(); },
                                "Out of memory"},
                    TThrownCase{"standard_exception_its_what",
                                [] { throw std::runtime_error("no thread"); }, "no thread"},
                    TThrownCase{"anything_else_nothing", [] { throw 42; }, ""}),
    vitrell_test::TRowName{});

}  // namespace
