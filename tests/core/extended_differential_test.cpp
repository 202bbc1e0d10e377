// The soft-float extended real against the x87 unit: every operation and
// conversion on millions of random operands must give the very same bits, or
// the very same failure. The operands come from random bit patterns shaped to
// hit where soft-floats go wrong: ties and near-ties of the rounding, results
// next to overflow and in the subnormal range, subnormal operands, zeros of
// both signs, infinities, NaNs and values that came from doubles.
//
// VITRELL_DIFFERENTIAL_CASES in the environment sets the number of cases per
// row (10^7 by default). Only where long double is the x87 format.
#include <gtest/gtest.h>

#include <cfloat>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "core/extended_outcome.h"
#include "core/extended_soft.h"

#if LDBL_MANT_DIG == 64
#include "core/extended_x87.h"

namespace {

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr std::uint32_t kBias = 16383;
constexpr std::uint32_t kMaxFinite = 0x7FFE;

std::uint64_t CasesPerRow() {
    const char* text = std::getenv("VITRELL_DIFFERENTIAL_CASES");
    if (text != nullptr && *text != '\0')
        return std::strtoull(text, nullptr, 10);
    return 10'000'000;
}

// xoshiro256**: fast, and the same stream on every run so that a failure
// comes back.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) {
        for (std::uint64_t& word : s_) {
            seed += 0x9E3779B97F4A7C15u;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
            word = z ^ (z >> 31);
        }
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }
    // Uniform enough in [0, n) for test shaping.
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>((Next() >> 32) * n >> 32);
    }
    std::int32_t Between(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(high - low + 1)));
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4] = {};
};

// The raw ten bytes of an operand.
struct TBits {
    std::uint16_t signExponent;
    std::uint64_t significand;
};

std::uint32_t ClampExponent(std::int64_t e) {
    if (e < 0)
        return 0;
    if (e > kMaxFinite)
        return kMaxFinite;
    return static_cast<std::uint32_t>(e);
}

// A significand with the integer bit, in one of several shapes; the low bits
// are often made a tie pattern (a one followed by zeros) at a random place.
std::uint64_t RandomSignificand(TRandom& random) {
    std::uint64_t s = 0;
    switch (random.Below(8)) {
        case 0:
            s = ~std::uint64_t{0};
            break;
        case 1:
            s = kIntegerBit | (random.Next() >> random.Below(64));
            break;
        case 2:
            s = kIntegerBit | (random.Next() & 0xFF);
            break;
        case 3:
            s = (random.Next() | kIntegerBit) & ~((std::uint64_t{1} << random.Below(64)) - 1);
            break;
        default:
            s = random.Next() | kIntegerBit;
            break;
    }
    if (random.Below(4) == 0) {
        const std::uint32_t k = random.Below(63);  // the tie's one at bit k
        s = (s & ~((std::uint64_t{2} << k) - 1)) | (std::uint64_t{1} << k) | kIntegerBit;
    }
    return s;
}

// The integer bit is set exactly when the exponent is not 0: the x87 unit
// takes the other encodings (pseudo-denormals, unnormals) as invalid, and the
// program never makes them.
TBits WithSign(TRandom& random, std::uint32_t exponent, std::uint64_t significand) {
    const std::uint32_t sign = random.Below(2) != 0 ? 0x8000u : 0;
    if (exponent == 0)
        significand >>= (significand & kIntegerBit) != 0 ? 1 : 0;
    if (exponent != 0)
        significand |= kIntegerBit;
    return {static_cast<std::uint16_t>(sign | exponent), significand};
}

// A finite value with the given biased exponent; exponent 0 gives a
// subnormal (or zero) with the integer bit clear, as the format wants.
TBits Finite(TRandom& random, std::uint32_t exponent) {
    std::uint64_t s = RandomSignificand(random);
    if (exponent == 0) {
        // Shifts of 1 to 64: the last one leaves a zero.
        const auto shift = 1 + random.Below(64);
        s = shift < 64 ? s >> shift : 0;
    }
    return WithSign(random, exponent, s);
}

TBits Special(TRandom& random) {
    switch (random.Below(4)) {
        case 0:
            return WithSign(random, 0, 0);
        case 1:
            return WithSign(random, 0x7FFF, kIntegerBit);
        case 2:  // quiet NaN
            return WithSign(
                random, 0x7FFF,
                kIntegerBit | (std::uint64_t{1} << 62) | (random.Next() >> (2 + random.Below(62))));
        default:  // signalling NaN
            return WithSign(random, 0x7FFF, kIntegerBit | ((random.Next() >> 2) | 1));
    }
}

std::uint32_t InterestingExponent(TRandom& random) {
    switch (random.Below(8)) {
        case 0:
            return random.Below(kMaxFinite + 1);
        case 1:
            return ClampExponent(random.Between(-1, 140));  // subnormal range and just above
        case 2:
            return ClampExponent(random.Between(kMaxFinite - 140, kMaxFinite));
        case 3:  // around double's range, where values that came from doubles live
            return ClampExponent(kBias + random.Between(-1100, 1030));
        default:
            return ClampExponent(kBias + random.Between(-80, 80));
    }
}

TBits FromRandomDouble(TRandom& random) {
    std::uint64_t bits = random.Next();
    if (random.Below(4) == 0)
        bits &= 0x800FFFFFFFFFFFFFu;  // subnormal or zero double
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    const TSoftExtended e = TSoftExtended::FromDouble(d);
    return {e.SignExponent(), e.Significand()};
}

TBits Operand(TRandom& random) {
    const std::uint32_t kind = random.Below(32);
    if (kind == 0)
        return Special(random);
    if (kind < 6)
        return FromRandomDouble(random);
    return Finite(random, InterestingExponent(random));
}

std::uint32_t ExponentOf(TBits v) {
    return v.signExponent & 0x7FFFu;
}

// Where a product or quotient should land: often in the subnormal range (to
// 70 below it, where rounding happens at every bit position) or past the
// largest finite exponent.
std::int64_t TargetExponent(TRandom& random) {
    switch (random.Below(4)) {
        case 0:
            return random.Between(-70, 2);
        case 1:
            return random.Between(kMaxFinite - 2, kMaxFinite + 2);
        default:
            return InterestingExponent(random);
    }
}

// b close to a in magnitude or half an ulp of a away: cancellation and ties.
TBits AddendFor(TRandom& random, TBits a) {
    const std::uint32_t kind = random.Below(8);
    const std::int64_t ea = ExponentOf(a);
    if (kind == 0) {  // exactly half an ulp of a, or next to it
        const std::uint64_t s = random.Below(2) != 0 ? kIntegerBit : RandomSignificand(random);
        return WithSign(random, ClampExponent(ea - 64 + random.Between(-1, 1)), s);
    }
    if (kind <= 3)
        return Finite(random, ClampExponent(ea + random.Between(-70, 70)));
    if (kind == 4) {  // the same significand: exact cancellation
        return WithSign(random, ClampExponent(ea + random.Between(-1, 1)), a.significand);
    }
    if (kind == 5) {  // a itself or its negation: x - x, inf - inf, NaNs that differ in sign only
        const std::uint16_t sign = random.Below(2) != 0 ? 0x8000 : 0;
        return {static_cast<std::uint16_t>(a.signExponent ^ sign), a.significand};
    }
    return Operand(random);
}

// b such that a * b lands near a chosen exponent, often a tie: two odd 33-bit
// numbers give a 65- or 66-bit product that ends in a one.
std::pair<TBits, TBits> ProductPair(TRandom& random) {
    TBits a = Operand(random);
    const std::int64_t eb = TargetExponent(random) - ExponentOf(a) + kBias;
    if (random.Below(4) == 0)
        return {a, Operand(random)};
    TBits b = Finite(random, ClampExponent(eb + random.Between(-2, 2)));
    if (random.Below(3) == 0 && ExponentOf(a) != 0 && ExponentOf(b) != 0 &&
        ExponentOf(a) != 0x7FFF) {
        const auto odd33 = [&] {
            return ((std::uint64_t{1} << 32) | random.Next() >> 32 | 1) << 31;
        };
        a.significand = odd33();
        b.significand = odd33();
    }
    return {a, b};
}

// a / b near a chosen exponent, often exact, so that a subnormal result
// rounds an exact quotient: the only way a division can tie.
std::pair<TBits, TBits> QuotientPair(TRandom& random) {
    if (random.Below(4) == 0)
        return {Operand(random), Operand(random)};
    TBits b = Operand(random);
    const std::int64_t ea = TargetExponent(random) + ExponentOf(b) - kBias;
    TBits a = Finite(random, ClampExponent(ea + random.Between(-2, 2)));
    if (random.Below(2) == 0 && ExponentOf(a) != 0 && ExponentOf(b) != 0 &&
        ExponentOf(b) != 0x7FFF) {
        const std::uint64_t q = (random.Next() >> 32) | (std::uint64_t{1} << 31) | 1;
        const std::uint64_t d = (random.Next() >> 32) | (std::uint64_t{1} << 31) | 1;
        std::uint64_t product = q * d;
        while ((product & kIntegerBit) == 0)
            product <<= 1;
        a.significand = product;
        b.significand = d << 32;
    }
    return {a, b};
}

TBits IntegerRangeOperand(TRandom& random) {
    switch (random.Below(64)) {
        case 0:
        case 1: {  // at the ends of the signed 64-bit range
            const TBits ends[] = {{0xC03E, kIntegerBit},       {0xC03E, kIntegerBit | 1},
                                  {0x403E, kIntegerBit},       {0x403D, ~std::uint64_t{0}},
                                  {0xC03D, ~std::uint64_t{0}}, {0xC03F, kIntegerBit}};
            return ends[random.Below(6)];
        }
        case 2:
            return Operand(random);
        default:
            return Finite(random, ClampExponent(kBias + random.Between(-3, 63)));
    }
}

std::int64_t RandomInt(TRandom& random) {
    switch (random.Below(8)) {
        case 0: {
            const std::int64_t ends[] = {0, INT64_MIN, INT64_MAX, -1, 1, INT64_MIN + 1};
            return ends[random.Below(6)];
        }
        default:
            return static_cast<std::int64_t>(random.Next()) >> random.Below(64);
    }
}

TOutcome OfDouble(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return OfBits(bits);
}
TOutcome OfInt(std::int64_t v) {
    return OfBits(static_cast<std::uint64_t>(v));
}

// The comparisons, the predicates and the negation packed into one outcome.
template <class T>
TOutcome Compared(T a, T b) {
    const T negated = -a;
    const std::uint64_t flags = (a == b ? 1u : 0u) | (a < b ? 2u : 0u) | (a > b ? 4u : 0u) |
                                (a <= b ? 8u : 0u) | (a >= b ? 16u : 0u) | (a.IsZero() ? 32u : 0u) |
                                (a.IsFinite() ? 64u : 0u) | (a.SignBit() ? 128u : 0u) |
                                (a != b ? 256u : 0u);
    return {nullptr, negated.SignExponent(), negated.Significand() ^ (flags << 1)};
}

std::string Describe(TBits v) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, v.signExponent, v.significand);
    return text;
}

// One row: how to make a case and how each backend answers it.
struct TDifferentialCase {
    const char* name;
    void (*make)(TRandom&, TBits&, TBits&);
    TOutcome (*soft)(TBits, TBits);
    TOutcome (*x87)(TBits, TBits);
};

TSoftExtended Soft(TBits v) {
    return TSoftExtended::FromBits(v.signExponent, v.significand);
}
TX87Extended X87(TBits v) {
    return TX87Extended::FromBits(v.signExponent, v.significand);
}

double DoubleOf(TBits v) {
    double d = 0;
    std::memcpy(&d, &v.significand, sizeof d);
    return d;
}

void MakeSum(TRandom& r, TBits& a, TBits& b) {
    a = Operand(r);
    b = AddendFor(r, a);
}
void MakeProduct(TRandom& r, TBits& a, TBits& b) {
    std::tie(a, b) = ProductPair(r);
}
void MakeQuotient(TRandom& r, TBits& a, TBits& b) {
    std::tie(a, b) = QuotientPair(r);
}
// Mostly values that fit a double, as failures cost a thousand times more
// than conversions.
void MakeForDouble(TRandom& r, TBits& a, TBits& b) {
    a = r.Below(32) == 0 ? Operand(r) : Finite(r, ClampExponent(kBias + r.Between(-1100, 1024)));
    b = {};
}
void MakeForInteger(TRandom& r, TBits& a, TBits& b) {
    a = IntegerRangeOperand(r);
    b = {};
}
void MakeDouble(TRandom& r, TBits& a, TBits& b) {
    std::uint64_t bits = r.Next();
    if (r.Below(4) == 0)
        bits &= 0x800FFFFFFFFFFFFFu;
    a = {0, bits};
    b = {};
}
void MakeInt(TRandom& r, TBits& a, TBits& b) {
    a = {0, static_cast<std::uint64_t>(RandomInt(r))};
    b = {};
}
void MakeComparison(TRandom& r, TBits& a, TBits& b) {
    a = Operand(r);
    switch (r.Below(4)) {
        case 0:
            b = a;
            break;
        case 1:  // the same magnitude with the other sign, -0 against +0 too
            b = {static_cast<std::uint16_t>(a.signExponent ^ 0x8000), a.significand};
            break;
        case 2:  // a neighbour
            b = {a.signExponent, a.significand + (r.Below(2) != 0 ? 1 : std::uint64_t(-1))};
            if (ExponentOf(a) != 0 && (b.significand & kIntegerBit) == 0)
                b = a;
            if (ExponentOf(a) == 0 && (b.significand & kIntegerBit) != 0)
                b = a;
            break;
        default:
            b = Operand(r);
            break;
    }
}

const TDifferentialCase kDifferentialCases[] = {
    {"add", MakeSum, [](TBits a, TBits b) { return Of(Soft(a) + Soft(b)); },
     [](TBits a, TBits b) { return Of(X87(a) + X87(b)); }},
    {"subtract", MakeSum, [](TBits a, TBits b) { return Of(Soft(a) - Soft(b)); },
     [](TBits a, TBits b) { return Of(X87(a) - X87(b)); }},
    {"multiply", MakeProduct, [](TBits a, TBits b) { return Of(Soft(a) * Soft(b)); },
     [](TBits a, TBits b) { return Of(X87(a) * X87(b)); }},
    {"divide", MakeQuotient, [](TBits a, TBits b) { return Of(Soft(a) / Soft(b)); },
     [](TBits a, TBits b) { return Of(X87(a) / X87(b)); }},
    {"to_double", MakeForDouble, [](TBits a, TBits) { return OfDouble(Soft(a).ToDouble()); },
     [](TBits a, TBits) { return OfDouble(X87(a).ToDouble()); }},
    {"trunc_to_int64", MakeForInteger, [](TBits a, TBits) { return OfInt(Soft(a).TruncToInt64()); },
     [](TBits a, TBits) { return OfInt(X87(a).TruncToInt64()); }},
    {"from_double", MakeDouble,
     [](TBits a, TBits) { return Of(TSoftExtended::FromDouble(DoubleOf(a))); },
     [](TBits a, TBits) { return Of(TX87Extended::FromDouble(DoubleOf(a))); }},
    {"from_int", MakeInt,
     [](TBits a, TBits) {
         return Of(TSoftExtended::FromInt(static_cast<std::int64_t>(a.significand)));
     },
     [](TBits a, TBits) {
         return Of(TX87Extended::FromInt(static_cast<std::int64_t>(a.significand)));
     }},
    {"compare_and_negate", MakeComparison,
     [](TBits a, TBits b) { return Compared(Soft(a), Soft(b)); },
     [](TBits a, TBits b) { return Compared(X87(a), X87(b)); }},
};

class TDifferentialTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TDifferentialTest, SoftMatchesX87BitForBit) {
    const TDifferentialCase& row = kDifferentialCases[GetParam()];
    TRandom random(0x5EED0000u + GetParam());
    const std::uint64_t cases = CasesPerRow();
    std::uint64_t mismatches = 0;
    std::vector<std::string> shown;
    for (std::uint64_t i = 0; i < cases; ++i) {
        TBits a{};
        TBits b{};
        row.make(random, a, b);
        const TOutcome soft = Capture([&] { return row.soft(a, b); });
        const TOutcome x87 = Capture([&] { return row.x87(a, b); });
        if (soft == x87)
            continue;
        ++mismatches;
        if (shown.size() < 10) {
            shown.push_back(Describe(a) + " " + Describe(b) + ": soft " + Describe(soft) +
                            ", x87 " + Describe(x87));
        }
    }
    for (const std::string& line : shown)
        ADD_FAILURE() << line;
    EXPECT_EQ(mismatches, 0u) << "of " << cases << " cases";
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& info) {
    return kDifferentialCases[info.param].name;
}

constexpr std::size_t kRows = sizeof kDifferentialCases / sizeof kDifferentialCases[0];

INSTANTIATE_TEST_SUITE_P(Operations, TDifferentialTest, ::testing::Range<std::size_t>(0, kRows),
                         RowName);

}  // namespace

#else

TEST(TDifferentialTest, NeedsTheX87Unit) {
    GTEST_SKIP() << "long double is not the x87 format here: nothing to compare with";
}

#endif
