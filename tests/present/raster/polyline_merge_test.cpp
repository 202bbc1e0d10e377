// The merging of a vector picture's polylines: which points go, which stay,
// and that the merged course still passes over every point of the original.
#include "present/raster/polyline_merge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using TPoints = std::vector<TPoint>;

TPoints Merged(const TPoints& in) {
    TPolylineMerger merger;
    merger.Start(in.front());
    for (std::size_t i = 1; i < in.size(); ++i)
        merger.Add(in[i]);
    return merger.Points();
}

std::string Shown(const TPoints& points) {
    std::string text;
    for (const TPoint p : points)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

constexpr std::int32_t kLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHigh = std::numeric_limits<std::int32_t>::max();

struct TMergeCase {
    const char* name;
    TPoints in;
    TPoints want;
};

const TMergeCase kMergeCases[] = {
    {"repeats_on_one_pixel", {{0, 0}, {0, 0}, {1, 1}, {1, 1}}, {{0, 0}, {1, 1}}},
    {"straight_on_in_one_direction", {{0, 0}, {1, 1}, {2, 2}, {5, 5}}, {{0, 0}, {5, 5}}},
    {"straight_on_in_steps_of_two", {{0, 0}, {2, 1}, {4, 2}, {6, 3}}, {{0, 0}, {6, 3}}},
    {"turns_kept", {{0, 0}, {2, 1}, {4, 0}}, {{0, 0}, {2, 1}, {4, 0}}},
    {"back_along_the_line", {{0, 0}, {4, 0}, {2, 0}}, {{0, 0}, {4, 0}, {2, 0}}},
    // A column run of a curve against time: its first point, both
    // extremes, its last.
    {"column_up_and_down",
     {{3, 10}, {3, 12}, {3, 8}, {3, 11}, {3, 9}, {4, 9}},
     {{3, 10}, {3, 8}, {3, 12}, {3, 9}, {4, 9}}},
    {"column_ending_on_an_extreme",
     {{3, 10}, {3, 12}, {3, 8}, {3, 11}, {3, 8}},
     {{3, 10}, {3, 12}, {3, 8}}},
    {"back_to_the_start", {{0, 0}, {0, 5}, {0, 0}, {1, 0}}, {{0, 0}, {0, 5}, {0, 0}, {1, 0}}},
    {"a_single_point", {{7, 7}}, {{7, 7}}},
    {"only_repeats", {{7, 7}, {7, 7}, {7, 7}}, {{7, 7}}},
    {"coordinates_at_the_32_bit_ends",
     {{kLow, 0}, {kHigh, 0}, {0, 0}, {0, kHigh}, {kLow, kLow}},
     {{kLow, 0}, {kHigh, 0}, {0, 0}, {0, kHigh}, {kLow, kLow}}},
};

TEST(PolylineMerge, KeepsOnlyThePointsThatTurnOrReachOut) {
    for (const TMergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(Merged(c.in)), Shown(c.want));
    }
}

// Whether p lies on the segment from a to b, ends included.
bool OnSegment(TPoint p, TPoint a, TPoint b) {
    const std::int64_t cross = (std::int64_t{b.x} - a.x) * (std::int64_t{p.y} - a.y) -
                               (std::int64_t{b.y} - a.y) * (std::int64_t{p.x} - a.x);
    return cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
           std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// A curve against time, 40 points to a column over 50 columns, then a
// wandering curve: the merged course passes over every original point, and
// a column's run keeps at most four of its points.
TEST(PolylineMerge, MergedCoursePassesOverEveryPoint) {
    TPoints in;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<std::int32_t>(seed >> 24);
    };
    for (std::int32_t i = 0; i < 2000; ++i)
        in.push_back({i / 40, next()});
    for (std::int32_t i = 0; i < 500; ++i)
        in.push_back({100 + next() % 7, next() % 5});
    const TPoints merged = Merged(in);
    EXPECT_EQ(merged.front().x, in.front().x);
    EXPECT_EQ(merged.back().x, in.back().x);
    EXPECT_EQ(merged.back().y, in.back().y);
    std::size_t inColumns = 0;
    for (const TPoint p : merged)
        inColumns += p.x < 50 ? 1 : 0;
    EXPECT_LE(inColumns, 50U * 4U);
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool on = merged.size() == 1 && merged[0].x == in[i].x && merged[0].y == in[i].y;
        for (std::size_t k = 1; k < merged.size() && !on; ++k)
            on = OnSegment(in[i], merged[k - 1], merged[k]);
        ASSERT_TRUE(on) << "point " << i << " (" << in[i].x << "," << in[i].y << ")";
    }
}

}  // namespace
