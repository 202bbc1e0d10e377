// The Poincare section and the maxima of z on hand-made samples whose
// interpolations are exact in binary: which steps cross or peak, where the
// points lie, and the bounds of the samples read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/poincare_section.h"
#include "core/z_maxima.h"

namespace {

// Samples k = 0, 1, ... with time k / 4 and the given values.
std::vector<TSample> Samples(const std::vector<double>& values) {
    std::vector<TSample> samples;
    for (std::size_t k = 0; k < values.size(); ++k)
        samples.push_back({values[k], static_cast<double>(k) * 0.25});
    return samples;
}

struct TSectionCase {
    const char* name;
    std::vector<double> z;
    std::int32_t first;
    std::vector<TSectionPoint> want;  // x runs 0, 4, 8, ... and y 0, -8, -16, ...
};

const TSectionCase kSectionCases[] = {
    // Level 27: from 26 to 30 is a quarter of the way.
    {"upward_crossing_interpolated", {20, 26, 30, 35}, 1, {{5.0, -10.0, 2, 0.3125}}},
    {"downward_crossing_left_out", {35, 30, 26, 20}, 1, {}},
    {"landing_on_the_plane_counts_once", {20, 26, 27, 27, 30}, 1, {{8.0, -16.0, 2, 0.5}}},
    {"leaving_from_the_plane_left_out", {27, 27, 30}, 1, {}},
    {"one_crossing_per_rise",
     {20, 26, 28, 20, 26, 28},
     1,
     {{6.0, -12.0, 2, 0.375}, {18.0, -36.0, 5, 1.125}}},
    // A crossing from sample first - 1 is not read.
    {"first_bounds_the_samples", {20, 26, 28, 20, 26, 28}, 2, {{18.0, -36.0, 5, 1.125}}},
};

TEST(PoincareSection, UpwardCrossingsOfThePlane) {
    EXPECT_EQ(SectionLevel(28.0), 27.0);
    for (const TSectionCase& row : kSectionCases) {
        SCOPED_TRACE(row.name);
        std::vector<double> x, y;
        for (std::size_t k = 0; k < row.z.size(); ++k) {
            x.push_back(4.0 * static_cast<double>(k));
            y.push_back(-8.0 * static_cast<double>(k));
        }
        const auto X1 = Samples(x), X2 = Samples(y), X3 = Samples(row.z);
        const auto last = static_cast<std::int32_t>(row.z.size()) - 1;
        const std::vector<TSectionPoint> got =
            PoincareSection(X1.data(), X2.data(), X3.data(), row.first, last, 27.0);
        ASSERT_EQ(got.size(), row.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, row.want[i].x);
            EXPECT_EQ(got[i].y, row.want[i].y);
            EXPECT_EQ(got[i].step, row.want[i].step);
            EXPECT_EQ(got[i].t, row.want[i].t);
        }
    }
}

struct TMaximaCase {
    const char* name;
    std::vector<double> z;
    std::int32_t first;
    std::vector<std::int32_t> wantSteps;
};

const TMaximaCase kMaximaCases[] = {
    {"peaks_in_order", {1, 3, 2, 5, 4}, 0, {1, 3}},
    {"flat_top_once_at_its_start", {1, 3, 3, 3, 2}, 0, {1}},
    {"rising_end_is_no_peak", {1, 2, 3}, 0, {}},
    {"falling_start_is_no_peak", {3, 2, 1, 2, 1}, 0, {3}},
    // Sample first is read only as the neighbour of first + 1.
    {"first_bounds_the_samples", {1, 3, 2, 5, 4}, 1, {3}},
};

TEST(ZMaxima, LocalMaximaOfTheSamples) {
    for (const TMaximaCase& row : kMaximaCases) {
        SCOPED_TRACE(row.name);
        const auto X3 = Samples(row.z);
        const std::vector<TZMaximum> got =
            ZMaxima(X3.data(), row.first, static_cast<std::int32_t>(row.z.size()) - 1);
        std::vector<std::int32_t> steps;
        for (const TZMaximum& m : got) {
            steps.push_back(m.step);
            EXPECT_EQ(m.z, row.z[static_cast<std::size_t>(m.step)]);
            EXPECT_EQ(m.t, 0.25 * m.step);
        }
        EXPECT_EQ(steps, row.wantSteps);
    }
}

}  // namespace
