// A checking extended real for tests, built in only with VITRELL_TRACE_EXTENDED
// on an x87 machine: every operation is done by the x87 unit, which gives the
// result, and again by the soft-float on the very same operands; the two
// results (or failures) are compared bit for bit and every difference is
// counted. A core built on it checks the soft-float on each operation a real
// run makes, not only on the values a run stores.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/exceptions.h"
#include "core/extended_soft.h"
#include "core/extended_x87.h"

// The counts since the last reset; one per process, for a single thread.
struct TExtendedTrace {
    std::uint64_t operations = 0;
    std::uint64_t mismatches = 0;
    std::string firstMismatch;  // operation, operands and both outcomes
};
TExtendedTrace& ExtendedTrace();

class TTraceExtended {
public:
    constexpr TTraceExtended() = default;

    static constexpr TTraceExtended FromDouble(double v) {
        const TTraceExtended r(TX87Extended::FromDouble(v));
        if (!std::is_constant_evaluated())
            CheckDouble(v, r.v_);
        return r;
    }
    static constexpr TTraceExtended FromInt(std::int64_t v) {
        const TTraceExtended r(TX87Extended::FromInt(v));
        if (!std::is_constant_evaluated())
            CheckInt(v, r.v_);
        return r;
    }

    static TTraceExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        return TTraceExtended(TX87Extended::FromBits(signExponent, significand));
    }
    std::uint16_t SignExponent() const { return v_.SignExponent(); }
    std::uint64_t Significand() const { return v_.Significand(); }

    friend TTraceExtended operator+(TTraceExtended a, TTraceExtended b) {
        return Binary('+', a, b);
    }
    friend TTraceExtended operator-(TTraceExtended a, TTraceExtended b) {
        return Binary('-', a, b);
    }
    friend TTraceExtended operator*(TTraceExtended a, TTraceExtended b) {
        return Binary('*', a, b);
    }
    friend TTraceExtended operator/(TTraceExtended a, TTraceExtended b) {
        return Binary('/', a, b);
    }
    TTraceExtended operator-() const { return Binary('n', *this, *this); }

    friend bool operator==(TTraceExtended a, TTraceExtended b) { return Compare('=', a, b); }
    friend bool operator<(TTraceExtended a, TTraceExtended b) { return Compare('<', a, b); }
    friend bool operator>(TTraceExtended a, TTraceExtended b) { return Compare('>', a, b); }
    friend bool operator<=(TTraceExtended a, TTraceExtended b) { return Compare('l', a, b); }
    friend bool operator>=(TTraceExtended a, TTraceExtended b) { return Compare('g', a, b); }

    bool IsZero() const { return Compare('z', *this, *this); }
    bool IsFinite() const { return Compare('f', *this, *this); }
    bool SignBit() const { return Compare('s', *this, *this); }

    double ToDouble() const;
    double ToDoubleUnchecked() const { return ToDouble(); }
    static TTraceExtended DivideUnchecked(TTraceExtended a, TTraceExtended b) { return a / b; }
    std::int64_t TruncToInt64() const;

private:
    constexpr explicit TTraceExtended(TX87Extended v) : v_(v) {}

    static void CheckDouble(double v, TX87Extended x87);
    static void CheckInt(std::int64_t v, TX87Extended x87);
    static TTraceExtended Binary(char operation, TTraceExtended a, TTraceExtended b);
    static bool Compare(char operation, TTraceExtended a, TTraceExtended b);

    TX87Extended v_;
};
