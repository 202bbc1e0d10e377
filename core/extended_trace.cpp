// Each operation of the checking extended real: the x87 result, the soft-float
// result on the same operands, and the comparison of the two.
#include "core/extended_trace.h"

#include <cstring>

#include "core/extended_outcome.h"

// Built on the first call, so an operation run during static initialization elsewhere can already
// record here.
TExtendedTrace& ExtendedTrace() {
    static TExtendedTrace trace;
    return trace;
}

namespace {

// Agreeing outcomes still raise the operation count. The operands are described only for the first
// mismatch; later ones are just counted.
void Record(char operation, const TOutcome& a, const TOutcome& b, const TOutcome& x87,
            const TOutcome& soft) {
    TExtendedTrace& trace = ExtendedTrace();
    ++trace.operations;
    if (x87 == soft)
        return;
    ++trace.mismatches;
    // An empty string means no mismatch has been kept yet, so a reset has to clear the text along
    // with the counts.
    if (trace.firstMismatch.empty()) {
        trace.firstMismatch = std::string(1, operation) + " " + Describe(a) + " " + Describe(b) +
                              ": x87 " + Describe(x87) + ", soft " + Describe(soft);
    }
}

TSoftExtended Soft(TX87Extended v) {
    return TSoftExtended::FromBits(v.SignExponent(), v.Significand());
}

// One template serves both number types, so the two sides evaluate the same expression. Negation
// ('n') lands in the default and ignores b.
template <class T>
T Apply(char operation, T a, T b) {
    switch (operation) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
            return a / b;
        default:
            return -a;
    }
}

// 'z', 'f' and the default, reached with 's', look at a alone; Compare still needs a second
// operand, so callers pass the same value twice.
template <class T>
bool Test(char operation, T a, T b) {
    switch (operation) {
        case '=':
            return a == b;
        case '<':
            return a < b;
        case '>':
            return a > b;
        case 'l':
            return a <= b;
        case 'g':
            return a >= b;
        case 'z':
            return a.IsZero();
        case 'f':
            return a.IsFinite();
        default:
            return a.SignBit();
    }
}

// Comparing bits tells -0 from +0 and one NaN from another, which == on doubles cannot.
std::uint64_t BitsOf(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

}  // namespace

void TTraceExtended::CheckDouble(double v, TX87Extended x87) {
    Record('d', OfBits(BitsOf(v)), {}, Of(x87), Of(TSoftExtended::FromDouble(v)));
}

void TTraceExtended::CheckInt(std::int64_t v, TX87Extended x87) {
    Record('i', OfBits(static_cast<std::uint64_t>(v)), {}, Of(x87), Of(TSoftExtended::FromInt(v)));
}

// A failure becomes an outcome inside Capture, so both sides get recorded before anything leaves.
// For 1/0 the soft side's EZeroDivide is compared first, and the last Apply then throws to the
// caller.
TTraceExtended TTraceExtended::Binary(char operation, TTraceExtended a, TTraceExtended b) {
    const TOutcome x87 = Capture([&] { return Of(Apply(operation, a.v_, b.v_)); });
    const TOutcome soft = Capture([&] { return Of(Apply(operation, Soft(a.v_), Soft(b.v_))); });
    Record(operation, Of(a.v_), Of(b.v_), x87, soft);
    // Once more for the result, or for the failure itself to propagate.
    return TTraceExtended(Apply(operation, a.v_, b.v_));
}

// The x87 answer is returned even on a mismatch, so the run keeps following the x87 path.
bool TTraceExtended::Compare(char operation, TTraceExtended a, TTraceExtended b) {
    const bool x87 = Test(operation, a.v_, b.v_);
    const bool soft = Test(operation, Soft(a.v_), Soft(b.v_));
    Record(operation, Of(a.v_), Of(b.v_), OfBits(x87 ? 1 : 0), OfBits(soft ? 1 : 0));
    return x87;
}

double TTraceExtended::ToDouble() const {
    const TOutcome x87 = Capture([&] { return OfBits(BitsOf(v_.ToDouble())); });
    const TOutcome soft = Capture([&] { return OfBits(BitsOf(Soft(v_).ToDouble())); });
    Record('D', Of(v_), {}, x87, soft);
    return v_.ToDouble();
}

// The cast to unsigned keeps the two's complement bits: -1 is recorded as 0xFFFFFFFFFFFFFFFF. The
// final call stays outside Capture so that an out-of-range value still throws.
std::int64_t TTraceExtended::TruncToInt64() const {
    const TOutcome x87 =
        Capture([&] { return OfBits(static_cast<std::uint64_t>(v_.TruncToInt64())); });
    const TOutcome soft =
        Capture([&] { return OfBits(static_cast<std::uint64_t>(Soft(v_).TruncToInt64())); });
    Record('T', Of(v_), {}, x87, soft);
    return v_.TruncToInt64();
}
