// The in-memory surface: lines against two references that walk the whole,
// unclipped line, rectangles, single pixels and the box of a text out.
#include "present/raster/raster_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "present/raster/clipped_line.h"
#include "tests/present/present_fixtures.h"
#include "tests/present/raster/walked_line.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// In OffsetAt the product 2 * i * minor can reach about 2^65 when a segment spans the whole 32-bit
// plane, so 64 bits would overflow. The __extension__ keeps pedantic builds from warning about
// this non-standard type.
__extension__ typedef __int128 TInt128;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using TMask = std::vector<bool>;  // row-major, true where the line shows

// The minor offset of step i: i * minor / major rounded to nearest, halves
// away from the start, computed on its own for each step.
std::int64_t OffsetAt(std::int64_t i, std::int64_t major, std::int64_t minor) {
    // Adding major, half of the divisor 2 * major, turns the truncating division into rounding
    // with halves upwards. For major 2 and minor 1, step 1 gives (2 + 2) / 4 = 1, and step 0 gives
    // 2 / 4 = 0. The caller must pass a positive major and a non-negative minor: zero would divide
    // by zero, and a negative minor would round halves the other way. The callers put the sign
    // back afterwards.
    const TInt128 numerator = TInt128{2} * i * minor + major;
    return static_cast<std::int64_t>(numerator / (TInt128{2} * major));
}

// A line from (x0, y0), which is drawn, to (x1, y1), which is not. The coordinates may be any
// 32-bit values, so differences between them have to be taken in 64 bits.
struct TSegment {
    const char* name;
    std::int32_t x0, y0, x1, y1;
};

// Reference 1: every major coordinate on the grid is one step of the whole
// line; each step's pixel is computed from the closed form alone.
TMask ReferenceByMajorCoordinate(std::int32_t w, std::int32_t h, const TSegment& s) {
    TMask mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    // Widened before the subtraction: from kMin to kMax the difference is 2^32 - 1, which does not
    // fit 32 bits.
    const std::int64_t dx = std::int64_t{s.x1} - s.x0;
    const std::int64_t dy = std::int64_t{s.y1} - s.y0;
    const std::int64_t ax = dx < 0 ? -dx : dx;
    const std::int64_t ay = dy < 0 ? -dy : dy;
    // A zero-length line has no steps. Leaving here also keeps major above zero for the division
    // in OffsetAt.
    if (ax == 0 && ay == 0)
        return mask;
    // On an exact diagonal either choice gives the same pixels, since OffsetAt(i, n, n) is i.
    const bool xMajor = ax >= ay;
    const std::int64_t major = xMajor ? ax : ay;
    const std::int64_t minor = xMajor ? ay : ax;
    const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorStart = xMajor ? s.x0 : s.y0;
    const std::int64_t minorStart = xMajor ? s.y0 : s.x0;
    const std::int64_t majorSize = xMajor ? w : h;
    const std::int64_t minorSize = xMajor ? h : w;
    // The loop runs over the grid's columns or rows and not over the line's steps, so a line of
    // 2^32 steps costs no more than a short one.
    for (std::int64_t m = 0; m < majorSize; ++m) {
        // Solves m = majorStart + majorSign * i for i. For a line from x = 30 to x = 2, column 29
        // is step 1 and column 2 is step 28, which equals major and is therefore dropped as the
        // end point.
        const std::int64_t i = (m - majorStart) * majorSign;
        if (i < 0 || i >= major)
            continue;
        // The offset is a magnitude; the sign is applied after rounding, so halves move away from
        // the start in both directions.
        const std::int64_t n = minorStart + minorSign * OffsetAt(i, major, minor);
        if (n < 0 || n >= minorSize)
            continue;
        const std::int64_t x = xMajor ? m : n;
        const std::int64_t y = xMajor ? n : m;
        mask[static_cast<std::size_t>(y * w + x)] = true;
    }
    return mask;
}

// Reference 2, for lines of moderate length: walk every step from the start,
// on the grid or not, keeping the pixels that land on it. Each step's pixel
// must also lie within half a pixel of the ideal line.
TMask ReferenceByWalk(std::int32_t w, std::int32_t h, const TSegment& s) {
    TMask mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    const std::int64_t dx = std::int64_t{s.x1} - s.x0;
    const std::int64_t dy = std::int64_t{s.y1} - s.y0;
    // For a zero-length line this is 0 and the loop does not run, so neither OffsetAt nor the
    // division for the ideal point meets a zero divisor.
    const std::int64_t steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    for (std::int64_t i = 0; i < steps; ++i) {
        // The ideal point at step i, rounded with halves away from the start.
        const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        const std::int64_t minorDelta = xMajor ? dy : dx;
        // With a minor delta of -1 over 2 steps, step 1 has the magnitude 1 and is drawn at -1,
        // while the ideal is -0.5: exactly half a pixel off, and further from the start.
        const std::int64_t off = OffsetAt(i, steps, minorDelta < 0 ? -minorDelta : minorDelta);
        const double ideal =
            static_cast<double>(i) * static_cast<double>(minorDelta) / static_cast<double>(steps);
        const double drawn = static_cast<double>(minorDelta < 0 ? -off : off);
        // Ties lie exactly 0.5 from the ideal, so the small margin absorbs the rounding of the
        // double arithmetic.
        EXPECT_LE(std::abs(drawn - ideal), 0.5 + 1e-9) << "step " << i;
        const std::int64_t x = s.x0 + (xMajor ? (dx < 0 ? -i : i) : (minorDelta < 0 ? -off : off));
        const std::int64_t y = s.y0 + (xMajor ? (minorDelta < 0 ? -off : off) : (dy < 0 ? -i : i));
        // Clipping happens per pixel, after the position is known, so this reference shares no
        // clipping arithmetic with the code under test.
        if (x >= 0 && x < w && y >= 0 && y < h)
            mask[static_cast<std::size_t>(y * w + x)] = true;
    }
    return mask;
}

// Any colour but white counts as drawn, so the surface must have started white and the pen must
// not be white.
TMask Drawn(const TRasterSurface& surface) {
    TMask mask(surface.Pixels().size());
    std::transform(surface.Pixels().begin(), surface.Pixels().end(), mask.begin(),
                   [](TColor c) { return c != clWhite; });
    return mask;
}

// Draws the segment in red on a white surface; checks the pixels against the
// references and the position left behind.
void CheckSegment(std::int32_t w, std::int32_t h, const TSegment& s) {
    TRasterSurface surface(w, h);
    surface.SetPenColor(clRed);
    surface.MoveTo(s.x0, s.y0);
    surface.LineTo(s.x1, s.y1);
    EXPECT_EQ(surface.PositionX(), s.x1);
    EXPECT_EQ(surface.PositionY(), s.y1);
    // The mask below only tells white from not white, so a wrong pen colour has to be caught here.
    for (const TColor c : surface.Pixels()) {
        ASSERT_TRUE(c == clWhite || c == clRed);
    }
    const TMask drawn = Drawn(surface);
    const TMask reference = ReferenceByMajorCoordinate(w, h, s);
    ASSERT_EQ(drawn, reference);
    // The walk itself stays on the grid and visits each visible pixel once.
    std::int64_t walked = 0, offGrid = 0;
    // Runs clipping and walking without a surface. A mask cannot show that a pixel was visited
    // twice, but the count can: a repeat would push walked above the number of pixels set in the
    // reference.
    WalkLine(ClipLine(s.x0, s.y0, s.x1, s.y1, w, h), [&](std::int32_t x, std::int32_t y) {
        ++walked;
        offGrid += x < 0 || x >= w || y < 0 || y >= h;
    });
    EXPECT_EQ(offGrid, 0);
    EXPECT_EQ(walked, std::count(reference.begin(), reference.end(), true));
    const std::int64_t dx = std::int64_t{s.x1} - s.x0;
    const std::int64_t dy = std::int64_t{s.y1} - s.y0;
    // ReferenceByWalk takes one turn per step, on the grid or not, so it is kept to lines of fewer
    // than 200000 steps.
    if (dx > -200000 && dx < 200000 && dy > -200000 && dy < 200000) {
        ASSERT_EQ(drawn, ReferenceByWalk(w, h, s));
    }
}

// The tables below write the borders as plain numbers (36 and 22 for the last column and row, 37
// and 23 just past them). Changing the size here means moving those rows too, or they stop testing
// the border they name.
constexpr std::int32_t kW = 37;
constexpr std::int32_t kH = 23;

// Each name becomes part of a test name, so it must be unique and made of letters, digits and
// underscores. In shallow_tie_two_by_one, step 1 has the offset (2 + 2) / 4 = 1, so (3, 3) and (4,
// 4) are drawn and the end (5, 4) is not.
const TSegment kSegments[] = {
    {"zero_length_draws_nothing", 5, 5, 5, 5},
    {"one_pixel_right", 5, 5, 6, 5},
    {"horizontal_right", 2, 4, 30, 4},
    {"horizontal_left", 30, 4, 2, 4},
    {"vertical_down", 7, 1, 7, 20},
    {"vertical_up", 7, 20, 7, 1},
    {"diagonal_down_right", 0, 0, 22, 22},
    {"diagonal_up_left", 22, 22, 0, 0},
    {"diagonal_down_left", 30, 0, 8, 22},
    {"diagonal_up_right", 8, 22, 30, 0},
    {"shallow_tie_two_by_one", 3, 3, 5, 4},
    {"shallow_ties_along", 1, 1, 31, 6},
    {"steep_ties_along", 1, 1, 6, 21},
    {"steep_negative", 20, 22, 15, 0},
    {"shallow_negative", 36, 0, 0, 9},
    {"end_on_the_border_right", 0, 11, 37, 11},
    {"start_outside_left", -10, 5, 10, 8},
    {"ends_outside_both", -40, -10, 80, 40},
    {"entirely_above", 0, -5, 36, -1},
    {"entirely_below", 0, 23, 36, 40},
    {"entirely_left", -20, 0, -1, 22},
    {"entirely_right", 37, 0, 60, 22},
    {"passes_by_a_corner", -5, 3, 3, -5},
    {"touches_the_corner_only", -1, 1, 1, -1},
    {"grazes_the_bottom_row", -100, 22, 200, 23},
    {"far_end_at_max", 0, 0, kMax, 5},
    {"far_end_at_min", 36, 22, kMin, 3},
    {"far_end_far_below", 10, 0, 11, kMax},
    {"corner_to_corner_of_the_plane", kMin, kMin, kMax, kMax},
    {"anti_diagonal_of_the_plane", kMin, kMax, kMax, kMin},
    {"across_the_plane_nearly_flat", kMin, 10, kMax, 11},
    {"across_the_plane_nearly_steep", 18, kMin, 19, kMax},
    {"huge_both_ends_missing", kMin, 0, kMax, kMin},
    {"huge_crossing_at_a_shallow_angle", kMin, -1000000000, kMax, 1000000000},
    {"huge_zero_length_outside", kMin, kMin, kMin, kMin},
    {"huge_horizontal_outside", kMin, -1, kMax, -1},
    {"huge_vertical_on_last_column", 36, kMax, 36, kMin},
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as TSegment; it makes a failing parameter readable.
void PrintTo(const TSegment& s, std::ostream* os) {
    *os << s.name << " (" << s.x0 << ", " << s.y0 << ") to (" << s.x1 << ", " << s.y1 << ")";
}

class LineTest : public testing::TestWithParam<TSegment> {};

TEST_P(LineTest, DrawsExactlyThePixelsOfTheWholeLine) {
    CheckSegment(kW, kH, GetParam());
    // The reversed segment, and the segment on a design-size surface.
    const TSegment& s = GetParam();
    // Reversing is not expected to give the same pixels: the other end is left out and ties round
    // away from the other start. (3, 3) to (5, 4) draws (3, 3) and (4, 4), while (5, 4) to (3, 3)
    // draws (5, 4) and (4, 3).
    CheckSegment(kW, kH, TSegment{s.name, s.x1, s.y1, s.x0, s.y0});
    CheckSegment(kXyPlotSize.width, kXyPlotSize.height, s);
}

INSTANTIATE_TEST_SUITE_P(Table, LineTest, testing::ValuesIn(kSegments),
                         [](const testing::TestParamInfo<TSegment>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// The half-open rule lets joined lines share a vertex without drawing it twice; the last point of
// a course must be put separately if it is to show.
TEST(LineEnds, StartPointInEndPointOut) {
    TRasterSurface surface(kW, kH);
    surface.SetPenColor(clBlue);
    surface.MoveTo(3, 4);
    surface.LineTo(10, 6);
    EXPECT_EQ(surface.Pixel(3, 4), clBlue);
    EXPECT_EQ(surface.Pixel(10, 6), clWhite);
}

TEST(LineEnds, ZeroLengthLineDrawsNothingButMoves) {
    TRasterSurface surface(kW, kH);
    surface.MoveTo(4, 4);
    surface.LineTo(4, 4);
    EXPECT_TRUE(AllWhite(surface));
    EXPECT_EQ(surface.PositionX(), 4);
}

// The two lines cross at (5, 5), where the later colour must win, while the neighbour (4, 5) keeps
// the earlier one.
TEST(LineEnds, PenColourReplacesWhatIsThere) {
    TRasterSurface surface(kW, kH);
    surface.SetPenColor(clRed);
    surface.MoveTo(0, 5);
    surface.LineTo(10, 5);
    surface.SetPenColor(clGreen);
    surface.MoveTo(5, 0);
    surface.LineTo(5, 10);
    EXPECT_EQ(surface.Pixel(5, 5), clGreen);
    EXPECT_EQ(surface.Pixel(4, 5), clRed);
}

// Random segments: near the surface, anywhere in the 32-bit plane, and one
// end near with the other far away.
TEST(LineSweep, RandomSegmentsMatchTheReferences) {
    // The fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers with another one.
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<std::int32_t> near(-60, 100);
    std::uniform_int_distribution<std::int32_t> anywhere(kMin, kMax);
    std::uniform_int_distribution<std::int32_t> moderate(-150000, 150000);
    std::uniform_int_distribution<int> kind(0, 4);
    for (int n = 0; n < 6000; ++n) {
        TSegment s{"random", 0, 0, 0, 0};
        switch (kind(random)) {
            case 0:
                // Braced initialisers are evaluated from left to right, so the random draws fill
                // x0, y0, x1, y1 in a defined order.
                s = {"near", near(random), near(random), near(random), near(random)};
                break;
            case 1:
                s = {"anywhere", anywhere(random), anywhere(random), anywhere(random),
                     anywhere(random)};
                break;
            case 2:
                s = {"near_to_far", near(random), near(random), anywhere(random), anywhere(random)};
                break;
            case 3:
                // The deltas stay within 150100 in size, below the limit in CheckSegment, so these
                // long lines are also compared with ReferenceByWalk.
                s = {"moderate", moderate(random), near(random), near(random), moderate(random)};
                break;
            default:
                // Far ends placed symmetrically so the line passes near the surface.
                const std::int32_t cx = near(random), cy = near(random);
                // Halving bounds ex and ey by 2^30, so adding them to a centre between -60 and 100
                // cannot overflow 32 bits. The centre (cx, cy) is the midpoint of the segment.
                const std::int32_t ex = anywhere(random) / 2, ey = anywhere(random) / 2;
                s = {"through_the_surface", cx - ex, cy - ey, cx + ex, cy + ey};
                break;
        }
        SCOPED_TRACE(testing::Message() << s.name << " (" << s.x0 << ", " << s.y0 << ") to ("
                                        << s.x1 << ", " << s.y1 << ")");
        CheckSegment(kW, kH, s);
        // A failed ASSERT inside CheckSegment returns only from that function. Without this check
        // the sweep would go on and repeat similar failures for the remaining segments.
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// From both ends at once, every whole line of up to 70 pixels each way, and
// a few long ones, puts the pixels the walk from its start puts, each once.
TEST(LineWalk, FromBothEndsPutsThePixelsOfTheWalkFromTheStart) {
    // Larger than the reach of the lines below, at most 9999 either way, so in row-major offsets
    // two different pixels of a line cannot coincide.
    constexpr std::ptrdiff_t kStride = 10007;
    const auto offsets = [](auto walk, std::int32_t dx, std::int32_t dy) {
        std::vector<std::ptrdiff_t> at;
        walk(StepsOver(dx, dy, kStride), std::ptrdiff_t{0},
             [&](std::ptrdiff_t offset) { at.push_back(offset); });
        // The walk from both ends puts its pixels in another order, so only the sorted offsets can
        // be compared.
        std::sort(at.begin(), at.end());
        return at;
    };
    const auto fromStart = [](const TLineSteps& steps, std::ptrdiff_t first, auto put) {
        WalkSteps(steps, first, put);
    };
    const auto fromBothEnds = [](const TLineSteps& steps, std::ptrdiff_t first, auto put) {
        WalkFromBothEnds(steps, first, put);
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> lines;
    // All eight octants, the axes, the diagonals and the zero-length line (0, 0) are among these
    // 141 * 141 pairs.
    for (std::int32_t dx = -70; dx <= 70; ++dx) {
        for (std::int32_t dy = -70; dy <= 70; ++dy)
            lines.emplace_back(dx, dy);
    }
    lines.insert(lines.end(), {{4999, 1}, {-4999, 2500}, {3333, -3332}, {7, 9998}, {-1, -9999}});
    for (const auto& [dx, dy] : lines) {
        const std::vector<std::ptrdiff_t> expected = offsets(fromStart, dx, dy);
        ASSERT_EQ(offsets(fromBothEnds, dx, dy), expected) << "(" << dx << ", " << dy << ")";
        // The offsets are sorted, so any repeat would stand next to its twin. As the lists were
        // just found equal, this covers the walk from both ends too.
        ASSERT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end());
    }
}

// Where the plane is crossed, the walk over the visible part alone is short.
TEST(LineClip, WalksOnlyThePixelsThatShow) {
    // Over the 37 visible columns the line stays on row 0, so one pixel per column remains of 2^31
    // - 1 steps. The second line runs along row -1 and leaves nothing.
    const TClippedLine line = ClipLine(0, 0, kMax, 5, kW, kH);
    EXPECT_EQ(line.count, kW);
    const TClippedLine outside = ClipLine(kMin, -1, kMax, -1, kW, kH);
    EXPECT_EQ(outside.count, 0);
}

// Left and top are inside the rectangle, right and bottom are just past it.
struct TRect {
    const char* name;
    std::int32_t left, top, right, bottom;
};

const TRect kRects[] = {
    {"whole_surface", 0, 0, kW, kH},
    {"inner", 3, 4, 10, 9},
    {"single_pixel", 5, 5, 6, 6},
    {"right_equals_left_fills_nothing", 5, 2, 5, 10},
    {"right_below_left_fills_nothing", 10, 2, 5, 10},
    {"bottom_equals_top_fills_nothing", 2, 7, 10, 7},
    {"overlapping_top_left", -5, -5, 4, 3},
    {"overlapping_bottom_right", 30, 20, 100, 100},
    {"whole_plane", kMin, kMin, kMax, kMax},
    {"outside_left", kMin, 0, 0, kH},
    {"outside_below", 0, kH, kW, kMax},
};

// The surface is made black first because a fresh one is already white and a fill would not show.
TEST(FillRect, WhitensExactlyTheClippedRectangle) {
    for (const TRect& r : kRects) {
        SCOPED_TRACE(r.name);
        TRasterSurface surface(kW, kH);
        // Paint everything black first, one row at a time.
        surface.SetPenColor(clBlack);
        for (std::int32_t y = 0; y < kH; ++y) {
            surface.MoveTo(0, y);
            // A line leaves out its end point, so it must aim at kW, one past the last column, to
            // blacken column 36.
            surface.LineTo(kW, y);
        }
        surface.FillRect(r.left, r.top, r.right, r.bottom);
        for (std::int32_t y = 0; y < kH; ++y) {
            for (std::int32_t x = 0; x < kW; ++x) {
                // Needs no clipping of its own, as x and y only take values on the surface. A
                // rectangle with right <= left or bottom <= top contains no pixel under this test.
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                ASSERT_EQ(surface.Pixel(x, y), inside ? clWhite : clBlack) << x << ", " << y;
            }
        }
    }
}

TEST(SetPixel, OutsideTheSurfaceChangesNothing) {
    TRasterSurface surface(kW, kH);
    // Each coordinate has to be checked by itself. As a row-major index, (37, 0) would be 37, the
    // pixel (0, 1), and (37, 22) would be 851, one past the end.
    const std::int32_t outside[][2] = {{-1, 0},      {0, -1},      {kW, 0},     {0, kH},
                                       {kMin, kMin}, {kMax, kMax}, {kW, kH - 1}};
    for (const auto& p : outside) {
        surface.SetPixel(p[0], p[1], clRed);
    }
    EXPECT_TRUE(AllWhite(surface));
    // The last valid pixel shows that the calls above were ignored for their position, not because
    // SetPixel does nothing.
    surface.SetPixel(kW - 1, kH - 1, clRed);
    EXPECT_EQ(surface.Pixels().back(), clRed);
    EXPECT_EQ(surface.Pixel(kW - 1, kH - 1), clRed);
}

TEST(Surface, StartsWhiteAndHasItsSize) {
    const TRasterSurface surface(kW, kH);
    EXPECT_EQ(surface.Width(), kW);
    EXPECT_EQ(surface.Height(), kH);
    EXPECT_EQ(surface.Pixels().size(), static_cast<std::size_t>(kW * kH));
    EXPECT_TRUE(AllWhite(surface));
    // Index 37 lies inside the pixel array, so the exception depends on checking x against the
    // width. Reading outside throws, while SetPixel outside is ignored.
    EXPECT_THROW(surface.Pixel(kW, 0), std::out_of_range);
}

// A negative side counts as empty; multiplied out and converted to std::size_t it would ask for a
// huge array. The operations must then neither fail nor make pixels appear.
TEST(Surface, EmptyAndNegativeSizesTakeEveryOperation) {
    for (const auto& size : {std::pair{0, 0}, std::pair{-5, 10}, std::pair{10, -1}}) {
        TRasterSurface surface(size.first, size.second);
        EXPECT_TRUE(surface.Pixels().empty());
        surface.FillRect(kMin, kMin, kMax, kMax);
        surface.MoveTo(kMin, kMin);
        surface.LineTo(kMax, kMax);
        surface.SetPixel(0, 0, clRed);
        surface.TextOut(0, 0, "X");
        EXPECT_TRUE(surface.Pixels().empty());
    }
}

// A black surface shows where a text out's white box lies.
TRasterSurface BlackSurface() {
    TRasterSurface surface(kW, kH);
    for (std::int32_t y = 0; y < kH; ++y) {
        for (std::int32_t x = 0; x < kW; ++x)
            surface.SetPixel(x, y, clBlack);
    }
    return surface;
}

struct TTextCase {
    const char* name;
    std::int32_t x, y;
    const char* text;
    std::int32_t boxWidth;  // 6 px per character on the plain raster
};

// The multibyte row holds two bytes that form one character, so its box is 6 wide and not 12. The
// box starting at x = -4 shows in columns 0 to 7 only, and the one starting at y = 18 in rows 18
// to 22.
const TTextCase kTextCases[] = {
    {"one_letter", 4, 3, "T", 6},
    {"two_letters", 10, 5, "X2", 12},
    {"multibyte_character_counts_once", 2, 2, "\xD0\x96", 6},
    {"box_cut_by_the_left_border", -4, 1, "X1", 12},
    {"box_cut_by_the_bottom_border", 20, 18, "X3", 12},
    {"box_beyond_the_surface", 100, 100, "X", 6},
    {"empty_text_no_box", 5, 5, "", 0},
};

TEST(TextOut, FillsTheBoxWhiteAndMovesThePosition) {
    for (const TTextCase& row : kTextCases) {
        SCOPED_TRACE(row.name);
        TRasterSurface surface = BlackSurface();
        surface.TextOut(row.x, row.y, row.text);
        for (std::int32_t y = 0; y < kH; ++y) {
            for (std::int32_t x = 0; x < kW; ++x) {
                // The box height of 13 rows is fixed here for the plain raster; a change of that
                // font box must be made in this number as well.
                const bool inBox =
                    x >= row.x && x < row.x + row.boxWidth && y >= row.y && y < row.y + 13;
                ASSERT_EQ(surface.Pixel(x, y), inBox ? clWhite : clBlack) << x << ", " << y;
            }
        }
        // The position advances by the full box width even where the box is cut or off the
        // surface: the box at x = 100 ends at 106. Empty text leaves x as given.
        EXPECT_EQ(surface.PositionX(), row.x + row.boxWidth);
        EXPECT_EQ(surface.PositionY(), row.y);
    }
}

TEST(TextOut, PositionKeepsTheLowBitsPastTheLargestCoordinate) {
    TRasterSurface surface(kW, kH);
    surface.TextOut(kMax - 5, 0, "XY");
    // Two characters advance by 12, and kMax - 5 + 12 is 7 past kMax. The first of those lands on
    // kMin, so the result is kMin + 6.
    EXPECT_EQ(surface.PositionX(), kMin + 6);
    EXPECT_TRUE(AllWhite(surface));
}

// A surface with its own font measures the box and puts the glyphs in it
// after the box is white; its pixels are clipped like any other.
class TGlyphSurface : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;
    // One entry per DrawGlyphs call, as "x,y:text", so the test sees both the arguments and the
    // number of calls.
    std::vector<std::string> calls;

protected:
    // Four pixels per byte and five rows, unlike the plain raster's 6 by 13, so a box of the wrong
    // source would show. "ab" measures 8 by 5.
    TTextBox MeasureText(std::string_view text) const override {
        return {static_cast<std::int32_t>(text.size()) * 4, 5};
    }
    void DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) override {
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::string(text));
        // The first pixel lands in the box; the next two lie left of the surface and far below it,
        // and must be dropped by PutPixel.
        PutPixel(x, y, clBlack);
        PutPixel(-1, y, clBlack);
        PutPixel(x, kMax, clBlack);
    }
};

TEST(TextOut, GlyphsGoIntoTheWhiteBoxOfTheMeasuredSize) {
    TGlyphSurface surface(kW, kH);
    surface.SetPenColor(clRed);
    surface.MoveTo(0, 2);
    surface.LineTo(kW, 2);
    // The box covers columns 3 to 10 and rows 0 to 4, and so wipes part of the red line on row 2.
    // Had the box been filled after the glyphs, the black pixel at (3, 0) would be gone.
    surface.TextOut(3, 0, "ab");
    EXPECT_EQ(surface.calls, std::vector<std::string>{"3,0:ab"});
    EXPECT_EQ(surface.Pixel(3, 0), clBlack);  // the glyph, drawn over the box
    EXPECT_EQ(surface.Pixel(4, 2), clWhite);  // the box, over the line
    EXPECT_EQ(surface.Pixel(10, 2), clWhite);
    EXPECT_EQ(surface.Pixel(11, 2), clRed);  // just past the 8-pixel box
    EXPECT_EQ(surface.PositionX(), 11);
}

}  // namespace
