// The table of short segments against the plain walk of a clipped line: for
// every segment it holds, on surfaces of several strides, its offsets are the
// pixels of that line, start included and end left out (the end is the next
// segment's start); which segments it holds; which strides it can serve.
#include "present/raster/short_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "present/raster/clipped_line.h"
#include "tests/present/raster/walked_line.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

constexpr std::int32_t kReach = TShortLines::kReach;

// The pixels of the line from (0, 0) to (dx, dy), and its start, which a
// line of no length leaves out, as offsets on a surface of this stride: the
// line walked on a grid wide enough that nothing is clipped.
std::set<std::int64_t> PixelsOfSegment(std::int32_t dx, std::int32_t dy, std::int64_t stride) {
    constexpr std::int32_t kOrigin = 50;
    std::set<std::int64_t> pixels = {0};
    WalkLine(ClipLine(kOrigin, kOrigin, kOrigin + dx, kOrigin + dy, 2 * kOrigin, 2 * kOrigin),
             [&](std::int32_t x, std::int32_t y) {
                 pixels.insert((x - kOrigin) + std::int64_t{y - kOrigin} * stride);
             });
    return pixels;
}

struct TStrideCase {
    const char* name;
    std::int64_t stride;
};

const TStrideCase kStrideCases[] = {
    {"narrowest_that_holds_a_full_reach", kReach + 1},
    {"as_wide_as_the_table", 2 * kReach + 1},
    {"time_plot", 345},
    {"zy_plot", 617},
    {"xy_plot", 618},
    {"wide_surface", 100000},
};

// The offsets checked as a set: the order in which the pixels are put and
// how often one is repeated do not show on the surface.
void ExpectEverySegmentMatchesTheWalker(const TShortLines& table, std::int64_t stride) {
    for (std::int32_t dy = -kReach; dy <= kReach; ++dy) {
        for (std::int32_t dx = -kReach; dx <= kReach; ++dx) {
            const std::int32_t* const offsets = table.Of(dx, dy);
            const std::set<std::int64_t> got(offsets, offsets + TShortLines::kSlots);
            EXPECT_EQ(got, PixelsOfSegment(dx, dy, stride)) << "segment to " << dx << ", " << dy;
        }
    }
}

class ShortLinesTest : public testing::TestWithParam<TStrideCase> {};

TEST_P(ShortLinesTest, EverySegmentCoversTheWalkedLine) {
    ASSERT_TRUE(TShortLines::Fits(GetParam().stride));
    ExpectEverySegmentMatchesTheWalker(TShortLines(GetParam().stride), GetParam().stride);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortLinesTest, testing::ValuesIn(kStrideCases),
                         [](const testing::TestParamInfo<TStrideCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// The widest stride it admits still gives every offset exactly, without
// wrapping in 32 bits, and no stride whose offsets would wrap is admitted.
TEST(ShortLines, WidestStrideThatFitsKeepsEveryOffsetExact) {
    std::int64_t low = 0;                       // fits
    std::int64_t high = std::int64_t{1} << 40;  // does not
    ASSERT_TRUE(TShortLines::Fits(low));
    ASSERT_FALSE(TShortLines::Fits(high));
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (TShortLines::Fits(middle) ? low : high) = middle;
    }
    // The largest offset is reach * (stride + 1).
    EXPECT_LE(kReach * (low + 1), std::numeric_limits<std::int32_t>::max());
    // Every stride up to that one fits; none past it.
    for (const std::int64_t stride : {std::int64_t{1}, low - 1, low}) {
        EXPECT_TRUE(TShortLines::Fits(stride)) << stride;
    }
    for (const std::int64_t stride :
         {low + 1, high + 1000, std::int64_t{1} << 31, std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_FALSE(TShortLines::Fits(stride)) << stride;
    }
    SCOPED_TRACE("stride " + std::to_string(low));
    ExpectEverySegmentMatchesTheWalker(TShortLines(low), low);
}

TEST(ShortLines, NegativeStridesDoNotFit) {
    for (const std::int64_t stride :
         {std::int64_t{-1}, std::int64_t{-618}, std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_FALSE(TShortLines::Fits(stride)) << stride;
    }
}

struct THoldsCase {
    const char* name;
    std::int32_t dx, dy;
    bool want;
};

TEST(ShortLines, HoldsSegmentsOfUpToTheReachAlongEachAxis) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const THoldsCase rows[] = {
        {"standstill", 0, 0, true},
        {"corner_right_down", kReach, kReach, true},
        {"corner_left_up", -kReach, -kReach, true},
        {"corner_right_up", kReach, -kReach, true},
        {"corner_left_down", -kReach, kReach, true},
        {"one_past_right", kReach + 1, 0, false},
        {"one_past_left", -kReach - 1, 0, false},
        {"one_past_down", 0, kReach + 1, false},
        {"one_past_up", 0, -kReach - 1, false},
        {"past_both", kReach + 1, -kReach - 1, false},
        {"within_across_past_down", kReach, kReach + 1, false},
        {"within_down_past_across", -kReach - 1, -kReach, false},
        {"far_right", 1000000, 1, false},
        {"far_up", 2, -1000000, false},
        {"most_negative_across", kMin, 0, false},
        {"most_negative_down", 0, kMin, false},
    };
    for (const THoldsCase& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TShortLines::Holds(row.dx, row.dy), row.want);
    }
    // Every segment within the square, and nothing on the ring around it.
    for (std::int32_t dy = -kReach - 1; dy <= kReach + 1; ++dy) {
        for (std::int32_t dx = -kReach - 1; dx <= kReach + 1; ++dx) {
            const bool inside = dx >= -kReach && dx <= kReach && dy >= -kReach && dy <= kReach;
            EXPECT_EQ(TShortLines::Holds(dx, dy), inside) << dx << ", " << dy;
        }
    }
}

}  // namespace
