// The points of a run of samples mapped at once. A run they call decided
// holds exactly the pixels of the single-point mappings, they write nothing
// past the run, and one sample the doubles cannot settle, in either
// coordinate and wherever it sits in the run, leaves the run undecided.
#include "present/plots/point_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/sample.h"
#include "present/plots/plot_scale.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fill for the points: a point still holding it was not written.
constexpr TPoint kUntouched = {0x13572468, -0x24681357};

// The scales of a time plot and an x-y plot (345 x 249, 618 x 337).
constexpr double kTimeScale = 21.000000000000004;
constexpr double kTimeRowScale = 248.0 / 82.0;
constexpr double kHorizontalScale = 618.0 / 154.5 + 0.1;
constexpr double kVerticalScale = 336.0 / 124.0;
constexpr std::int32_t kColumn = 187;

// One coordinate as the single-point mappings give it: w = centre + sign * v
// * scale, from a sample's value or its time.
struct TAxis {
    double centre, scale, sign;
    bool fromTime;

    std::int32_t Pixel(double v) const {
        if (fromTime) {
            return TimePixel(v, scale);
        }
        return sign > 0 ? HorizontalPixel(v, scale, centre) : VerticalPixel(centre, v, scale);
    }
    // The same, as the doubles evaluate it.
    double InDoubles(double v) const { return sign > 0 ? v * scale + centre : centre - v * scale; }
    // The value that the axis takes to w (rounded to double once).
    double ValueFor(double w) const { return sign * (w - centre) / scale; }
    // What a run mapping is passed: a row passes its scale negated.
    TAxisMapping InRun() const { return {sign * scale, centre}; }
    // A sample with the field the axis reads set to v; the other holds NaN,
    // which no run could decide, so reading the wrong field shows.
    TSample SampleOf(double v) const { return fromTime ? TSample{kNaN, v} : TSample{v, kNaN}; }
    double Read(const TSample& s) const { return fromTime ? s.t : s.x; }
};

const TAxis kValueColumns{309.0, kHorizontalScale, 1.0, false};
const TAxis kValueRows{168.0, kVerticalScale, -1.0, false};
const TAxis kTimeColumns{30.0, kTimeScale, 1.0, true};
const TAxis kTimeRows{124.0, kTimeRowScale, -1.0, false};

// One of the run mappings. Its column comes from the samples `across` on
// the column axis, or is a given column where there is none; its row from
// the samples `up`.
struct TRunMapping {
    const char* name;
    bool (*run)(const TSample* across, const TSample* up, std::size_t n, TPoint* points);
    const TAxis* columns;  // null: every point in kColumn
    const TAxis* rows;
};

const TRunMapping kRunMappings[] = {
    {"values_to_points",
     [](const TSample* across, const TSample* up, std::size_t n, TPoint* points) {
         return MapValuesToPoints(across, kValueColumns.InRun(), up, kValueRows.InRun(), n, points);
     },
     &kValueColumns, &kValueRows},
    {"times_to_points",
     [](const TSample* across, const TSample* up, std::size_t n, TPoint* points) {
         return MapTimesToPoints(across, kTimeColumns.InRun(), up, kTimeRows.InRun(), n, points);
     },
     &kTimeColumns, &kTimeRows},
    {"values_in_column",
     [](const TSample*, const TSample* up, std::size_t n, TPoint* points) {
         return MapValuesInColumn(kColumn, up, kTimeRows.InRun(), n, points);
     },
     nullptr, &kTimeRows},
};

// Whether the doubles alone truncate w to another pixel than the extended
// evaluation: a run holding this value must not be decided.
bool DoublesMislead(const TAxis& axis, double v) {
    return static_cast<std::int32_t>(axis.InDoubles(v)) != axis.Pixel(v);
}

// A value whose w lies between a quarter and three quarters past a whole
// pixel: any sensible test in doubles decides it.
double OrdinaryValue(const TAxis& axis, std::mt19937& random) {
    std::uniform_int_distribution<int> pixel(-50, 700);
    std::uniform_real_distribution<double> fraction(0.25, 0.75);
    return axis.ValueFor(pixel(random) + fraction(random));
}

// A value within a few ulps of the border of pixel k, or of the next ones away
// from 0 (where truncation has no border), that the doubles alone would map
// to the wrong side; NaN if none is found.
double MisleadingValue(const TAxis& axis, int k) {
    for (int border = k; std::abs(border - k) < 100; border += k > 0 ? 1 : -1) {
        const double aimed = axis.ValueFor(border);
        for (const double direction : {kInf, -kInf}) {
            double v = aimed;
            for (int steps = 0; steps < 4; ++steps) {
                if (DoublesMislead(axis, v)) {
                    return v;
                }
                v = std::nextafter(v, direction);
            }
        }
    }
    return kNaN;
}

// A run of ordinary samples for both axes, starting `first` samples into
// the arrays, so that runs off the arrays' alignment are tried too.
struct TRun {
    std::vector<TSample> across, up;
    std::size_t first = 0, n = 0;
    bool decided = false;
    std::vector<TPoint> points;
};

constexpr std::size_t kGuards = 9;

TRun OrdinaryRun(const TRunMapping& m, std::size_t first, std::size_t n, std::mt19937& random) {
    TRun run;
    run.first = first;
    run.n = n;
    for (std::size_t k = 0; k < first + n; ++k) {
        run.across.push_back(m.columns != nullptr
                                 ? m.columns->SampleOf(OrdinaryValue(*m.columns, random))
                                 : TSample{kNaN, kNaN});
        run.up.push_back(m.rows->SampleOf(OrdinaryValue(*m.rows, random)));
    }
    return run;
}

void Map(const TRunMapping& m, TRun& run) {
    run.points.assign(run.n + kGuards, kUntouched);
    run.decided =
        m.run(run.across.data() + run.first, run.up.data() + run.first, run.n, run.points.data());
}

// A decided run holds the single mappings' pixels for every sample; decided
// or not, the points past its end keep their fill.
void ExpectRunKeepsItsWord(const TRunMapping& m, const TRun& run) {
    for (std::size_t k = 0; run.decided && k < run.n; ++k) {
        const TSample& across = run.across[run.first + k];
        const TSample& up = run.up[run.first + k];
        TPoint want{};
        try {
            want.x = m.columns != nullptr ? m.columns->Pixel(m.columns->Read(across)) : kColumn;
            want.y = m.rows->Pixel(m.rows->Read(up));
        } catch (const EInvalidOp&) {
            FAIL() << "point " << k << " decided, but its mapping fails";
        }
        ASSERT_EQ(run.points[k].x, want.x) << "column of point " << k;
        ASSERT_EQ(run.points[k].y, want.y) << "row of point " << k << ", value " << up.x;
    }
    for (std::size_t k = run.n; k < run.points.size(); ++k) {
        ASSERT_EQ(run.points[k].x, kUntouched.x) << "past the run, point " << k;
        ASSERT_EQ(run.points[k].y, kUntouched.y) << "past the run, point " << k;
    }
}

// One sample among ordinary ones, and what it makes of the run.
struct TOddSampleCase {
    enum TWant {
        kDecided,    // ordinary values only
        kUndecided,  // no pixel at all, or the doubles alone would pick a wrong one
        kEither,     // whether the doubles decide is their affair; decided, they must be right
    };
    const char* name;
    double (*value)(const TAxis& axis, std::mt19937& random);
    TWant want;
    bool misleading;  // the doubles alone would truncate it to a wrong pixel
};

const TOddSampleCase kOddSampleCases[] = {
    {"none", OrdinaryValue, TOddSampleCase::kDecided, false},
    {"doubles_round_across_a_border_from_124_up",
     [](const TAxis& a, std::mt19937&) { return MisleadingValue(a, 124); },
     TOddSampleCase::kUndecided, true},
    {"doubles_round_across_a_border_from_1_up",
     [](const TAxis& a, std::mt19937&) { return MisleadingValue(a, 1); },
     TOddSampleCase::kUndecided, true},
    {"doubles_round_across_a_border_from_minus_1_down",
     [](const TAxis& a, std::mt19937&) { return MisleadingValue(a, -1); },
     TOddSampleCase::kUndecided, true},
    {"not_a_number", [](const TAxis&, std::mt19937&) { return kNaN; }, TOddSampleCase::kUndecided,
     false},
    {"infinite", [](const TAxis&, std::mt19937&) { return -kInf; }, TOddSampleCase::kUndecided,
     false},
    {"beyond_64_bits", [](const TAxis& a, std::mt19937&) { return a.ValueFor(1e30); },
     TOddSampleCase::kUndecided, false},
    {"beyond_32_bits", [](const TAxis& a, std::mt19937&) { return a.ValueFor(3e9 + 0.5); },
     TOddSampleCase::kEither, false},
    {"below_minus_2_to_the_31",
     [](const TAxis& a, std::mt19937&) { return a.ValueFor(-0x1p31 - 0.5); },
     TOddSampleCase::kEither, false},
    {"just_below_2_to_the_31",
     [](const TAxis& a, std::mt19937&) { return a.ValueFor(0x1p31 - 0.5); },
     TOddSampleCase::kEither, false},
    {"just_above_minus_2_to_the_31",
     [](const TAxis& a, std::mt19937&) { return a.ValueFor(-0x1p31 + 0.5); },
     TOddSampleCase::kEither, false},
    {"on_a_border", [](const TAxis& a, std::mt19937&) { return a.ValueFor(200); },
     TOddSampleCase::kEither, false},
    {"zero", [](const TAxis&, std::mt19937&) { return 0.0; }, TOddSampleCase::kEither, false},
    {"negative_zero", [](const TAxis&, std::mt19937&) { return -0.0; }, TOddSampleCase::kEither,
     false},
    {"subnormal", [](const TAxis&, std::mt19937&) { return 4.9e-324; }, TOddSampleCase::kEither,
     false},
};

// Run lengths around the vector widths (2, 4 and 8 doubles) and beyond.
const std::size_t kRunLengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 1023, 1024};

class OddSampleTest : public testing::TestWithParam<TOddSampleCase> {};

TEST_P(OddSampleTest, DecidedRunsHoldTheSinglePixelsAndOddOnesAreNotDecided) {
    const TOddSampleCase& row = GetParam();
    std::mt19937 random(7);
    for (const TRunMapping& m : kRunMappings) {
        for (const bool inColumn : {true, false}) {
            if (inColumn && m.columns == nullptr) {
                continue;
            }
            const TAxis& axis = inColumn ? *m.columns : *m.rows;
            SCOPED_TRACE(std::string(m.name) + (inColumn ? ", odd column" : ", odd row"));
            const double odd = row.value(axis, random);
            if (row.misleading) {
                ASSERT_TRUE(DoublesMislead(axis, odd)) << "no misleading value found";
            }
            for (const std::size_t n : kRunLengths) {
                for (const std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
                    for (const std::size_t first :
                         {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
                        SCOPED_TRACE("n " + std::to_string(n) + ", odd sample at " +
                                     std::to_string(at) + ", run from " + std::to_string(first));
                        TRun run = OrdinaryRun(m, first, n, random);
                        (inColumn ? run.across : run.up)[first + at] = axis.SampleOf(odd);
                        Map(m, run);
                        ExpectRunKeepsItsWord(m, run);
                        if (row.want != TOddSampleCase::kEither) {
                            ASSERT_EQ(run.decided, row.want == TOddSampleCase::kDecided);
                        }
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OddSampleTest, testing::ValuesIn(kOddSampleCases),
                         [](const testing::TestParamInfo<TOddSampleCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

TEST(PointMapping, EmptyRunIsDecidedAndWritesNothing) {
    std::mt19937 random(3);
    for (const TRunMapping& m : kRunMappings) {
        SCOPED_TRACE(m.name);
        TRun run = OrdinaryRun(m, 0, 0, random);
        run.across = {{kNaN, kNaN}};
        run.up = {{kNaN, kNaN}};
        Map(m, run);
        EXPECT_TRUE(run.decided);
        ExpectRunKeepsItsWord(m, run);
    }
}

// Random runs in which a sample in twenty, in either coordinate, lies within
// a few ulps of a border: a run is undecided wherever the doubles alone would
// pick a wrong pixel, and right wherever it is decided.
TEST(PointMapping, RandomRunsNearBordersNeverClaimAWrongPixel) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> length(1, 80);
    std::uniform_int_distribution<int> oneIn(0, 39);
    std::uniform_int_distribution<int> border(-40, 640);
    std::uniform_int_distribution<int> ulps(-6, 6);
    for (const TRunMapping& m : kRunMappings) {
        SCOPED_TRACE(m.name);
        int decided = 0, undecided = 0;
        for (int trial = 0; trial < 3000; ++trial) {
            const std::size_t n = length(random);
            TRun run = OrdinaryRun(m, 0, n, random);
            bool doublesMislead = false;
            const auto nearBorder = [&](const TAxis& axis, TSample& sample) {
                double v = axis.ValueFor(border(random));
                for (int steps = ulps(random); steps != 0; steps += steps > 0 ? -1 : 1) {
                    v = std::nextafter(v, steps > 0 ? kInf : -kInf);
                }
                doublesMislead |= DoublesMislead(axis, v);
                sample = axis.SampleOf(v);
            };
            for (std::size_t k = 0; k < n; ++k) {
                if (m.columns != nullptr && oneIn(random) == 0) {
                    nearBorder(*m.columns, run.across[k]);
                }
                if (oneIn(random) == 0) {
                    nearBorder(*m.rows, run.up[k]);
                }
            }
            SCOPED_TRACE("trial " + std::to_string(trial));
            Map(m, run);
            ExpectRunKeepsItsWord(m, run);
            if (doublesMislead) {
                ASSERT_FALSE(run.decided);
            }
            (run.decided ? decided : undecided) += 1;
        }
        // Both outcomes come up often.
        EXPECT_GT(decided, 300);
        EXPECT_GT(undecided, 300);
    }
}

}  // namespace
