// Batches of a curve that keep to one column for many points. Told that a
// curve runs along columns, the raster draws each run of vertical segments as
// one span of its column, taking a long run's points in blocks; told nothing,
// segment by segment. Either way and whatever came before, its pixels, pen
// colour and position must be those of the operations one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "present/raster/raster_surface.h"
#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using TBatch = std::vector<TPoint>;

struct TBatchesCase {
    const char* name;
    std::int32_t width, height;
    bool primed;  // a batch down one column goes first
    TPoint start;
    std::vector<TBatch> batches;
};

// A curve against time: from (x, y) the column moves one to the right about
// once in `perColumn` points, the row by up to `reach` either way at each.
TBatch ColumnWalk(std::uint32_t seed, int n, TPoint from, int perColumn, std::int32_t reach) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> nextColumn(1, perColumn);
    std::uniform_int_distribution<std::int32_t> step(-reach, reach);
    TBatch points;
    TPoint p = from;
    for (int i = 0; i < n; ++i) {
        p.x += nextColumn(random) == 1 ? 1 : 0;
        p.y += step(random);
        points.push_back(p);
    }
    return points;
}

// A walk that never stays in its column: every step moves 1 to `reach` pixels
// across and up to `reach` down or up.
TBatch SlantedWalk(std::uint32_t seed, int n, TPoint from, std::int32_t reach) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> across(1, reach);
    std::uniform_int_distribution<std::int32_t> step(-reach, reach);
    std::uniform_int_distribution<int> side(0, 1);
    TBatch points;
    TPoint p = from;
    for (int i = 0; i < n; ++i) {
        p.x += side(random) == 0 ? across(random) : -across(random);
        p.y += step(random);
        points.push_back(p);
    }
    return points;
}

// The points in batches of `size`, the last one shorter.
std::vector<TBatch> InBatches(const TBatch& points, std::size_t size) {
    std::vector<TBatch> batches;
    for (std::size_t i = 0; i < points.size(); i += size) {
        batches.emplace_back(
            points.begin() + static_cast<std::ptrdiff_t>(i),
            points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), i + size)));
    }
    return batches;
}

// The points of a column from row `from` to row `to` in steps of `step`.
TBatch Column(std::int32_t x, std::int32_t from, std::int32_t to, std::int32_t step) {
    TBatch points;
    for (std::int32_t y = from; step > 0 ? y <= to : y >= to; y += step) {
        points.push_back({x, y});
    }
    return points;
}

// n points in column x whose rows wander by up to 6 at a time, kept within
// rows 0 to height - 1.
TBatch InColumn(std::uint32_t seed, std::int32_t x, int n, std::int32_t height) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> step(-6, 6);
    TBatch points;
    std::int32_t y = height / 2;
    for (int i = 0; i < n; ++i) {
        y = std::clamp(y + step(random), 0, height - 1);
        points.push_back({x, y});
    }
    return points;
}

// The points with those at the given indices replaced.
TBatch With(TBatch points, std::initializer_list<std::pair<std::size_t, TPoint>> changes) {
    for (const auto& [index, p] : changes) {
        points[index] = p;
    }
    return points;
}

TBatch Joined(std::initializer_list<TBatch> parts) {
    TBatch points;
    for (const TBatch& part : parts) {
        points.insert(points.end(), part.begin(), part.end());
    }
    return points;
}

std::vector<TBatchesCase> BatchesCases() {
    const TBatch timeCurve = ColumnWalk(1, 6000, {30, 124}, 50, 6);
    const TBatch slanted = SlantedWalk(2, 400, {170, 120}, 8);
    return {
        {"time_curve_in_chunks", 345, 249, true, {30, 124}, InBatches(timeCurve, 1024)},
        {"time_curve_on_a_blank_surface", 345, 249, false, {30, 124}, InBatches(timeCurve, 1024)},
        {"time_curve_in_uneven_batches", 345, 249, true, {30, 124}, InBatches(timeCurve, 37)},
        {"time_curve_drifting_off_and_back",
         120,
         40,
         true,
         {5, 20},
         InBatches(ColumnWalk(3, 3000, {5, 20}, 30, 9), 500)},
        {"runs_leaving_through_top_and_bottom",
         40,
         30,
         true,
         {10, 15},
         {Joined({Column(10, 12, -9, -3),
                  Column(10, -6, 36, 6),
                  Column(10, 33, 0, -11),
                  {{11, 0}},
                  Column(11, 0, 29, 1),
                  {{11, 30}, {11, 29}, {11, -1}, {11, 5}}})}},
        {"vertical_segments_from_edge_to_edge_and_beyond",
         40,
         30,
         true,
         {20, 0},
         {{{20, 29}, {20, 0}, {20, 29}, {20, -1000}, {20, 1000}, {20, 14}, {21, 14}, {21, 0}}}},
        {"run_ending_at_the_last_point",
         20,
         12,
         true,
         {5, 5},
         {{{6, 5}, {6, 9}, {6, 2}, {6, 7}, {6, 7}}, {{7, 7}, {7, 11}, {7, 0}}}},
        {"run_in_the_first_column",
         20,
         12,
         true,
         {1, 6},
         {Joined({{{0, 6}}, Column(0, 6, 11, 1), Column(0, 11, 0, -2), {{1, 0}, {0, 1}}})}},
        {"run_in_the_last_column",
         20,
         12,
         true,
         {18, 6},
         {Joined({{{19, 6}}, Column(19, 6, 11, 1), Column(19, 11, 0, -2), {{18, 0}, {19, 1}}})}},
        {"batches_of_one_point",
         20,
         12,
         true,
         {3, 3},
         {{{3, 4}},
          {{3, 8}},
          {{4, 8}},
          {{4, 2}},
          {{4, 2}},
          {{5, 3}},
          {{5, 5}},
          {{5, -4}},
          {{5, 6}},
          {{17, 6}},
          {{17, 0}}}},
        {"zero_length_segments",
         20,
         12,
         true,
         {4, 4},
         {{{4, 4}, {4, 4}, {4, 6}, {4, 6}, {4, 6}, {5, 6}, {5, 6}, {5, 6}, {5, 2}, {5, 2}},
          {{5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}},
          {{5, 2}, {5, 9}, {5, 9}}}},
        {"alternating_vertical_and_slanted_batches",
         345,
         249,
         false,
         {170, 120},
         {Column(170, 120, 150, 3),
          {slanted.begin(), slanted.begin() + 200},
          Column(175, 10, 240, 7),
          Column(175, 240, 100, -2),
          {slanted.begin() + 200, slanted.end()},
          Column(10, 0, 248, 31),
          {},
          SlantedWalk(4, 100, {10, 200}, 2),
          Column(12, 100, 50, -1)}},
        {"run_across_two_batches",
         30,
         20,
         true,
         {9, 3},
         {{{8, 3}, {9, 4}, {9, 3}, {9, 8}, {9, 12}}, {{9, 15}, {9, 10}, {9, 19}, {10, 19}}}},
        // The raster takes a column's points in blocks where it can (32 at a
        // time); these probe the blocks' edges.
        {"runs_of_31_32_33_and_100_points",
         40,
         300,
         true,
         {10, 150},
         {Joined({InColumn(5, 10, 31, 300),
                  InColumn(6, 11, 32, 300),
                  InColumn(7, 12, 33, 300),
                  InColumn(8, 13, 100, 300),
                  {{14, 0}}})}},
        {"column_left_at_the_first_middle_and_last_point_of_a_block",
         40,
         300,
         true,
         {10, 150},
         {With(InColumn(9, 10, 200, 300),
               {{32, {11, 150}}, {80, {9, 20}}, {127, {11, 299}}, {160, {11, 0}}})}},
        {"column_leaving_the_surface_within_a_block",
         40,
         300,
         true,
         {10, 150},
         {With(InColumn(10, 10, 200, 300),
               {{40, {10, -1}}, {100, {10, 300}}, {150, {10, kMin}}, {170, {10, kMax}}})}},
        {"blocks_up_to_the_last_point",
         40,
         300,
         true,
         {10, 150},
         {InColumn(11, 10, 96, 300), InColumn(12, 10, 63, 300), InColumn(13, 10, 32, 300),
          InColumn(14, 10, 1, 300)}},
        {"blocks_after_a_start_off_the_surface",
         40,
         300,
         true,
         {10, -5},
         {InColumn(15, 10, 64, 300), Joined({{{10, 400}}, InColumn(16, 10, 64, 300)})}},
        {"blocks_in_the_first_and_last_columns",
         40,
         300,
         true,
         {0, 150},
         {Joined({InColumn(17, 0, 70, 300), InColumn(18, 39, 70, 300), InColumn(19, 0, 70, 300)})}},
        {"slanted_walk_after_a_vertical_batch", 345, 249, true, {170, 120}, {slanted}},
        {"long_slanted_lines_after_a_vertical_batch",
         60,
         40,
         true,
         {0, 0},
         {{{59, 39}, {0, 39}, {30, 0}, {31, 39}, {-20, 10}, {80, 25}, {30, 30}}}},
        // Batches mostly in one column, seven or six segments in eight vertical.
        {"batches_mostly_in_one_column",
         20,
         20,
         true,
         {2, 2},
         {{{2, 5}, {2, 9}, {2, 3}, {2, 12}, {2, 1}, {2, 7}, {2, 19}, {3, 0}},
          {{3, 5}, {3, 2}, {3, 14}, {3, 6}, {4, 6}, {4, 1}, {4, 17}, {5, 0}},
          {{6, 5}, {6, 2}, {6, 14}, {6, 6}, {6, 9}, {6, 1}, {6, 17}, {7, 0}},
          {{7, 3}, {7, 9}, {8, 9}, {8, 2}}}},
        {"surface_one_pixel_wide",
         1,
         40,
         true,
         {0, 20},
         {{{0, 25}, {0, 10}, {0, -5}, {0, 39}, {1, 39}, {0, 39}, {0, 30}, {-1, 30}, {0, 0}},
          Column(0, 0, 39, 4)}},
        {"columns_just_off_the_surface",
         20,
         12,
         true,
         {-1, 5},
         {{{-1, 8}, {-1, 0}, {0, 0}, {0, 11}, {20, 11}, {20, 3}, {19, 3}, {19, 5}, {19, 5}},
          {{19, 0}, {19, -3}, {19, 15}, {19, 6}}}},
        {"columns_at_the_32_bit_limits",
         20,
         12,
         true,
         {kMax, 5},
         {{{kMax, 9}, {kMax, kMin}, {kMax, 3}, {kMin, 3}, {kMin, kMax}, {kMin, 4}, {kMin, 6}},
          {{3, 6}, {3, 2}, {3, kMax}, {3, 10}, {3, kMin}, {3, 1}}}},
    };
}

class ColumnRunsTest : public testing::TestWithParam<TBatchesCase> {};

TEST_P(ColumnRunsTest, BatchesMatchTheOperationsOneByOne) {
    const TBatchesCase& row = GetParam();
    for (const THintCase& hint : kEveryHint) {
        SCOPED_TRACE(hint.name);
        TRasterSurface fast(row.width, row.height);
        TOneByOneSurface slow(row.width, row.height);
        // Each batch has its own colour, so that a span drawn too late or too
        // early over another batch's pixels shows.
        const TColor colors[] = {clRed, clBlue, clGreen, 0x00FFFF, 0x808080, clBlack};
        for (TSurface* s : {static_cast<TSurface*>(&fast), static_cast<TSurface*>(&slow)}) {
            if (row.primed) {
                s->MoveTo(row.width / 2, 0);
                s->PolylineTo(Column(row.width / 2, 0, row.height - 1, 2), 0x404040,
                              TPolylineHint::kColumnRuns);
            }
            s->MoveTo(row.start.x, row.start.y);
        }
        for (std::size_t i = 0; i < row.batches.size(); ++i) {
            SCOPED_TRACE("batch " + std::to_string(i));
            const TColor color = colors[i % std::size(colors)];
            fast.PolylineTo(row.batches[i], color, hint.hint);
            slow.PolylineTo(row.batches[i], color, hint.hint);
            ASSERT_EQ(fast.Pixels(), slow.Pixels());
            ASSERT_EQ(fast.PenColor(), slow.PenColor());
            ASSERT_EQ(fast.PositionX(), slow.PositionX());
            ASSERT_EQ(fast.PositionY(), slow.PositionY());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnRunsTest, testing::ValuesIn(BatchesCases()),
                         [](const testing::TestParamInfo<TBatchesCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

}  // namespace
