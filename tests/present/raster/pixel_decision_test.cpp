// The mappings from values to pixels, decided in doubles where the doubles can,
// against the same mappings evaluated in extended precision: inputs within a
// few ulps of a pixel border or on it, at the 32- and 64-bit limits, tiny,
// huge, and not numbers at all. Every one must give the same pixel, or fail
// with the same exception.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "present/plots/plot_scale.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();
constexpr double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();

// What a mapping gives: a pixel, or the failure it ends with.
struct TOutcome {
    enum TKind { kPixel, kInvalidOp, kOtherFailure } kind = kPixel;
    std::int32_t pixel = 0;
    bool operator==(const TOutcome&) const = default;
};

template <class TMap>
TOutcome OutcomeOf(TMap map) {
    try {
        return {TOutcome::kPixel, map()};
    } catch (const EInvalidOp&) {
        return {TOutcome::kInvalidOp, 0};
    } catch (...) {
        return {TOutcome::kOtherFailure, 0};
    }
}

std::string Describe(const TOutcome& o) {
    switch (o.kind) {
        case TOutcome::kPixel:
            return std::to_string(o.pixel);
        case TOutcome::kInvalidOp:
            return "EInvalidOp";
        case TOutcome::kOtherFailure:
            break;
    }
    return "another failure";
}

// One mapping as w = centre +- value * scale; the time mapping ignores the
// centre it is given and always uses 30.
using TMapFunction = std::int32_t (*)(double centre, double value, double scale);
using TPlainFunction = double (*)(double centre, double value, double scale);

struct TMapping {
    const char* name;
    TMapFunction fast;
    TMapFunction extended;
    TPlainFunction inDoubles;  // w with both operations rounded to double
    double sign;               // w = centre + sign * value * scale
    bool fixedCentre;          // the time mapping: centre 30 only
};

const TMapping kMappings[] = {
    {"vertical", [](double c, double v, double s) { return VerticalPixel(c, v, s); },
     [](double c, double v, double s) { return VerticalPixelExtended(c, v, s); },
     [](double c, double v, double s) { return c - v * s; }, -1.0, false},
    {"horizontal", [](double c, double v, double s) { return HorizontalPixel(v, s, c); },
     [](double c, double v, double s) { return HorizontalPixelExtended(v, s, c); },
     [](double c, double v, double s) { return v * s + c; }, 1.0, false},
    {"time", [](double, double v, double s) { return TimePixel(v, s); },
     [](double, double v, double s) { return TimePixelExtended(v, s); },
     [](double, double v, double s) { return v * s + 30.0; }, 1.0, true},
};

// The scales of the plots and many that no plot would pick: negative, tiny,
// subnormal, huge, one ulp either side of 1.
const double kScales[] = {
    // Plain ones.
    1.0, 2.0, 0.5, 2.5, 7.5, 8.4, 30.0, 0.1, 1.0 / 3.0, 65536.5, 1.2345678901234567,
    // Scales the plots compute.
    21.000000000000004, 248.0 / 154.5, 618.0 / 124.0, 336.0 / 124.0,
    // Negative.
    -1.0, -33.6, -1.0 / 3.0, -1e15, -1e-300, -kSmallestSubnormal,
    // Tiny and huge.
    1e-300, 1e-9, 168.0 / kLargest, kSmallestSubnormal, 1e10, 1e300,
    // Next to 1.
    0x1.fffffffffffffp-1, 0x1.0000000000001p0};

// The centres of the three plot sizes, the time plot's 30, others far off, and
// some with low bits set: added to a product they leave w rounded, so the
// doubles' error reaches the size of an ulp of w.
const double kCentres[] = {
    0.0,    -0.0, 30.0,         124.0,        168.0, 172.0, 308.0,     309.0,
    -124.0, 1e6,  2147483647.0, 2147483648.0, 1e20,  -1e20, 0x1p53,    0x1p63,
    0.5,    0.1,  -0.3,         1.0 / 3.0,    124.3, 309.7, 1e6 + 0.1,
};

// The pixels an input is aimed at: around zero, around the centres, the 32-bit
// and 64-bit limits and beyond.
std::vector<double> BorderTargets(std::uint32_t seed, int randomCount) {
    std::vector<double> targets = {
        -3, -2, -1, 0, 1, 2, 3, 29, 30, 31, 123, 124, 125, 167, 168, 169, 308, 309, 310, 617, 618,
        // The 32-bit limits.
        2147483646, 2147483647, 2147483648, 2147483649, -2147483647, -2147483648, -2147483649,
        4294967296, -4294967296,
        // Beyond the doubles' whole numbers, and the 64-bit limits.
        0x1p52, 0x1p53, 0x1p63 - 2048, 0x1p63, -0x1p63, -0x1p63 - 4096, 0x1p64, 1e30};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(-5000, 5000);
    for (int i = 0; i < randomCount; ++i) {
        targets.push_back(pick(random));
    }
    return targets;
}

// Compares the two evaluations over many inputs; keeps the first few that
// disagree and counts the inputs where the doubles alone pick another pixel.
class TComparison {
public:
    explicit TComparison(const TMapping& mapping) : mapping_(mapping) {}

    void Check(double centre, double value, double scale) {
        ++inputs;
        const TOutcome fast = OutcomeOf([&] { return mapping_.fast(centre, value, scale); });
        const TOutcome extended =
            OutcomeOf([&] { return mapping_.extended(centre, value, scale); });
        if (fast == extended) {
            const double w = mapping_.inDoubles(centre, value, scale);
            if (extended.kind == TOutcome::kPixel && std::fabs(w) < 0x1p31) {
                std::int32_t pixel = 0;
                const double p = value * scale;
                decidedInDoubles += DecidedInDoubles(w, p, pixel) ? 1 : 0;
                doublesAloneMiss += static_cast<std::int32_t>(w) != extended.pixel ? 1 : 0;
            }
            return;
        }
        if (disagreements++ < 8) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, "centre %a value %a scale %a: ", centre, value,
                          scale);
            examples += buffer + Describe(fast) + " instead of " + Describe(extended) + "\n";
        }
    }

    long inputs = 0;
    long disagreements = 0;
    long decidedInDoubles = 0;  // by the doubles' own test
    long doublesAloneMiss = 0;  // truncating w in doubles picks another pixel
    std::string examples;

private:
    const TMapping& mapping_;
};

// Calls check(v) for v = value and its neighbours up to `reach` ulps either
// side: every one up to 6 ulps, where the two roundings of the doubles can
// carry w across a border, then a few further out, where the doubles begin to
// decide on their own.
template <class TCheck>
void ForEachNeighbour(double value, int reach, TCheck check) {
    check(value);
    for (const double direction : {kInf, -kInf}) {
        double v = value;
        for (int steps = 1; steps <= reach; ++steps) {
            v = std::nextafter(v, direction);
            if (steps <= 6 || steps == 8 || steps == 12 || steps == 16 || steps == 24 ||
                steps == 40) {
                check(v);
            }
        }
    }
}

class PixelDecisionTest : public testing::TestWithParam<TMapping> {
protected:
    std::vector<double> Centres() const {
        if (GetParam().fixedCentre) {
            return {30.0};
        }
        return {std::begin(kCentres), std::end(kCentres)};
    }
};

// Values aimed at a whole pixel k, w = k exactly where the arithmetic allows,
// and their neighbours. Beyond 2^62 every input fails, slowly: fewer there.
TEST_P(PixelDecisionTest, ValuesAroundEveryBorderGiveTheExtendedPixel) {
    const TMapping& mapping = GetParam();
    TComparison comparison(mapping);
    const std::vector<double> targets = BorderTargets(17, mapping.fixedCentre ? 400 : 30);
    for (const double centre : Centres()) {
        for (const double scale : kScales) {
            for (const double k : targets) {
                const double aimed = mapping.sign * (k - centre) / scale;
                ForEachNeighbour(aimed, std::fabs(k) < 0x1p62 ? 40 : 2,
                                 [&](double v) { comparison.Check(centre, v, scale); });
            }
        }
    }
    EXPECT_EQ(comparison.disagreements, 0) << comparison.examples;
    // The inputs reach both sides: pixels the doubles alone would get wrong,
    // and inputs near a border that the doubles do decide.
    EXPECT_GT(comparison.doublesAloneMiss, 1000) << comparison.inputs << " inputs";
    EXPECT_GT(comparison.decidedInDoubles, comparison.inputs / 10)
        << comparison.inputs << " inputs";
}

// Random values, scales and centres: spread evenly over the plot, spread over
// every magnitude, and any bit pattern at all.
TEST_P(PixelDecisionTest, RandomInputsGiveTheExtendedPixel) {
    const TMapping& mapping = GetParam();
    TComparison comparison(mapping);
    const std::vector<double> centres = Centres();
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> onPlot(-1000.0, 1000.0);
    std::uniform_real_distribution<double> exponent(-1074.0, 1023.0);
    std::uniform_int_distribution<std::size_t> pickScale(0, std::size(kScales) - 1);
    std::uniform_int_distribution<std::size_t> pickCentre(0, centres.size() - 1);
    const auto anyMagnitude = [&] {
        const double v = std::exp2(exponent(random));
        return (random() & 1U) != 0 ? v : -v;
    };
    const auto anyBits = [&] { return std::bit_cast<double>(random()); };
    for (int i = 0; i < 100000; ++i) {
        const double scale = kScales[pickScale(random)];
        const double centre = centres[pickCentre(random)];
        // A value that lands on the plot, with a scale and centre from the table.
        comparison.Check(centre, mapping.sign * (onPlot(random) - centre) / scale, scale);
        comparison.Check(centre, anyMagnitude(), scale);
    }
    // Most of these end outside the 64-bit range, and each failure is slow.
    for (int i = 0; i < 10000; ++i) {
        comparison.Check(centres[pickCentre(random)], anyMagnitude(), anyMagnitude());
        comparison.Check(anyBits(), anyBits(), anyBits());
    }
    EXPECT_EQ(comparison.disagreements, 0) << comparison.examples;
}

// Zeros, subnormals, the limits, infinities and NaN in every combination:
// the program never passes infinities, but the two paths must still agree.
TEST_P(PixelDecisionTest, SpecialValuesLandOrFailAlike) {
    const TMapping& mapping = GetParam();
    TComparison comparison(mapping);
    const double specials[] = {
        0.0,
        -0.0,
        kSmallestSubnormal,
        -kSmallestSubnormal,
        kSmallestNormal,
        -kSmallestNormal,
        0x1p-1000,
        0.5,
        -0.5,
        1.0,
        -1.0,
        30.0,
        -30.0,
        124.0,
        0x1p31 - 1,
        0x1p31,
        -0x1p31,
        -0x1p31 - 1,
        0x1p32,
        0x1p63,
        -0x1p63,
        0x1p64,
        1e300,
        -1e300,
        kLargest,
        -kLargest,
        kInf,
        -kInf,
        kNaN,
        -kNaN,
    };
    const std::vector<double> centres =
        mapping.fixedCentre ? std::vector<double>{30.0}
                            : std::vector<double>(std::begin(specials), std::end(specials));
    for (const double centre : centres) {
        for (const double value : specials) {
            for (const double scale : specials) {
                comparison.Check(centre, value, scale);
            }
        }
    }
    EXPECT_EQ(comparison.disagreements, 0) << comparison.examples;
}

INSTANTIATE_TEST_SUITE_P(Mappings, PixelDecisionTest, testing::ValuesIn(kMappings),
                         [](const testing::TestParamInfo<TMapping>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

}  // namespace
