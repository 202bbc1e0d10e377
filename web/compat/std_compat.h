// What the page's build needs of C++20 that the C++ library of Debian 12's
// Emscripten (libc++ 13) lacks: std::bit_cast, to_chars for double, and the
// names of the stopping threads. Force-included (-include) into every file of
// that build only; a newer library that has them makes this empty.
//
// The page has one thread: a run never starts its helper there, so the
// thread names only have to compile, and a start would fail as a refused
// thread does.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <version>
#endif

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// musl's printf is exactly rounded, as to_chars must be.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char* conversion = format == chars_format::scientific ? "%.*e"
                             : format == chars_format::fixed    ? "%.*f"
                                                                : "%.*g";
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, conversion, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// The shortest text that reads back to the same bits, written plain or in
// scientific form, whichever is shorter (plain on a tie), as to_chars does:
// "0.1", "1e-07", "1e+22", "123456".
inline to_chars_result to_chars(char* first, char* last, double value) {
    char text[64];
    int n = 0;
    if (value != value || value - value != 0.0) {  // NaN or infinite
        n = std::snprintf(text, sizeof text, "%g", value);
    } else {
        // The fewest significant digits that give back the value.
        char sci[40];
        int digits = 1;
        for (; digits <= 17; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
            if (std::strtod(sci, nullptr) == value)
                break;
        }
        // sci: [-]d[.ddd]e±XX
        const bool negative = sci[0] == '-';
        const char* p = sci + (negative ? 1 : 0);
        char mantissa[20];
        int count = 0;
        for (; *p != 'e'; ++p) {
            if (*p != '.')
                mantissa[count++] = *p;
        }
        const int exponent = std::atoi(p + 1);
        char scientific[40];
        int s = 0;
        if (negative)
            scientific[s++] = '-';
        scientific[s++] = mantissa[0];
        if (count > 1) {
            scientific[s++] = '.';
            for (int i = 1; i < count; ++i)
                scientific[s++] = mantissa[i];
        }
        s += std::snprintf(scientific + s, sizeof scientific - static_cast<size_t>(s), "e%c%02d",
                           exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        char plain[400];
        int f = 0;
        if (negative)
            plain[f++] = '-';
        if (exponent < 0) {
            plain[f++] = '0';
            plain[f++] = '.';
            for (int i = 0; i < -exponent - 1; ++i)
                plain[f++] = '0';
            for (int i = 0; i < count; ++i)
                plain[f++] = mantissa[i];
        } else {
            for (int i = 0; i <= exponent || i < count; ++i) {
                if (i == exponent + 1)
                    plain[f++] = '.';
                plain[f++] = i < count ? mantissa[i] : '0';
            }
        }
        if (f <= s) {
            std::memcpy(text, plain, static_cast<size_t>(f));
            n = f;
        } else {
            std::memcpy(text, scientific, static_cast<size_t>(s));
            n = s;
        }
    }
    if (n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc{}};
}

class stop_token {
public:
    bool stop_requested() const noexcept { return false; }
};

class jthread {
public:
    jthread() noexcept = default;
    template <class F>
    explicit jthread(F&&) {
        throw system_error(make_error_code(errc::resource_unavailable_try_again),
                           "no second thread in this build");
    }
    bool joinable() const noexcept { return false; }
    void join() {}
    bool request_stop() noexcept { return false; }
};

// The waits with a stop token, over the library's own.
class vitrell_condition_variable_any : public condition_variable_any {
public:
    using condition_variable_any::wait;
    template <class Lock, class Predicate>
    bool wait(Lock& lock, stop_token, Predicate predicate) {
        while (!predicate())
            wait(lock);
        return true;
    }
};

}  // namespace std

#define condition_variable_any vitrell_condition_variable_any

#endif
