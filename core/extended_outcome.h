// What one extended operation gave, in a form two backends can be compared
// by: its result's bits, or the failure it threw. For the checks that hold
// the portable backend to the x87 unit.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/exceptions.h"

struct TOutcome {
    const char* failure = nullptr;  // the failure's class name; nullptr for a result
    std::uint16_t signExponent = 0;
    std::uint64_t bits = 0;  // the significand, or a double's or an integer's bits
    bool operator==(const TOutcome& other) const {
        return failure == other.failure && signExponent == other.signExponent && bits == other.bits;
    }
};

template <class F>
TOutcome Capture(F operation) {
    try {
        return operation();
    } catch (const EInvalidOp&) {
        return {"EInvalidOp", 0, 0};
    } catch (const EZeroDivide&) {
        return {"EZeroDivide", 0, 0};
    } catch (const EOverflow&) {
        return {"EOverflow", 0, 0};
    }
}

template <class T>
TOutcome Of(T v) {
    return {nullptr, v.SignExponent(), v.Significand()};
}

inline TOutcome OfBits(std::uint64_t bits) {
    return {nullptr, 0, bits};
}

inline std::string Describe(const TOutcome& o) {
    if (o.failure != nullptr)
        return o.failure;
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, o.signExponent, o.bits);
    return text;
}
