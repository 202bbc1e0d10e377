// DrawAxes at the design sizes of the three plots: the exact strokes, the
// pixels they leave, and the label boxes over whatever lay beneath.
#include "present/plots/axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/present/present_fixtures.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using TLog = std::vector<std::string>;

// Checks DrawAxes against a table of cases, each giving a surface size, the column of the vertical
// axis, two labels and the operations expected. The same rows feed three tests: one compares the
// log of a recording surface, one reads pixels back from a white raster, and one draws over a
// raster first filled with red. The log shows the order of operations and those that fall off the
// surface, which pixels cannot; the rasters show what is left after clipping and blanking.
struct TAxesCase {
    const char* name;
    TSurfaceSize size;
    std::int32_t axisX;
    const char* hLabel;
    const char* vLabel;
    TLog want;  // every operation, in order
};

// The numbers follow from the size W by H and hh = H / 2 rounded down. For the time plot, 345 by
// 249, hh is 124: the arrow strokes end at column 335, rows 119 and 129, and the label goes to
// (345 - 15, 124 - 20) = (330, 104). The vertical strokes end at columns 30 - 5 and 30 + 5 in row
// 10, and that label starts at 30 + 7 = 37. Each stroke's end pixel is set before its line is
// drawn.
const TAxesCase kAxesCases[] = {
    {"time_plot",
     kTimePlotSize,
     30,
     "T",
     "X",
     {"Pen 000000",           "MoveTo 0 124",         "Pixel 345 124 000000", "LineTo 345 124",
      "MoveTo 345 124",       "Pixel 335 119 000000", "LineTo 335 119",       "MoveTo 345 124",
      "Pixel 335 129 000000", "LineTo 335 129",       "Text 330 104 T",       "MoveTo 30 0",
      "Pixel 30 249 000000",  "LineTo 30 249",        "MoveTo 30 0",          "Pixel 35 10 000000",
      "LineTo 35 10",         "MoveTo 30 0",          "Pixel 25 10 000000",   "LineTo 25 10",
      "Text 37 0 X"}},
    {"x_over_y_plot",
     kXyPlotSize,
     309,
     "X2",
     "X1",
     {"Pen 000000",           "MoveTo 0 168",         "Pixel 618 168 000000", "LineTo 618 168",
      "MoveTo 618 168",       "Pixel 608 163 000000", "LineTo 608 163",       "MoveTo 618 168",
      "Pixel 608 173 000000", "LineTo 608 173",       "Text 603 148 X2",      "MoveTo 309 0",
      "Pixel 309 337 000000", "LineTo 309 337",       "MoveTo 309 0",         "Pixel 314 10 000000",
      "LineTo 314 10",        "MoveTo 309 0",         "Pixel 304 10 000000",  "LineTo 304 10",
      "Text 316 0 X1"}},
    {"z_over_y_plot",
     kZyPlotSize,
     308,
     "X2",
     "X3",
     {"Pen 000000",           "MoveTo 0 168",         "Pixel 617 168 000000", "LineTo 617 168",
      "MoveTo 617 168",       "Pixel 607 163 000000", "LineTo 607 163",       "MoveTo 617 168",
      "Pixel 607 173 000000", "LineTo 607 173",       "Text 602 148 X2",      "MoveTo 308 0",
      "Pixel 308 337 000000", "LineTo 308 337",       "MoveTo 308 0",         "Pixel 313 10 000000",
      "LineTo 313 10",        "MoveTo 308 0",         "Pixel 303 10 000000",  "LineTo 303 10",
      "Text 315 0 X3"}},
};

class AxesTest : public testing::TestWithParam<TAxesCase> {};

TEST_P(AxesTest, DrawsTheStrokesAndLabelsInOrder) {
    const TAxesCase& row = GetParam();
    TRecordingSurface surface(row.size.width, row.size.height);
    DrawAxes(surface, row.axisX, row.hLabel, row.vLabel);
    // Comparing whole vectors also catches extra, missing or swapped operations. Coordinates are
    // logged unclipped, such as column 345 where the last column is 344.
    EXPECT_EQ(surface.Log(), row.want);
    // The black pen stays selected, so a caller that goes on drawing must choose its own colour.
    EXPECT_EQ(surface.PenColor(), clBlack);
    // The position is left at the right end of the vertical label's box.
    EXPECT_EQ(surface.PositionX(),
              row.axisX + 7 + 6 * static_cast<std::int32_t>(std::string(row.vLabel).size()));
    EXPECT_EQ(surface.PositionY(), 0);
}

TEST_P(AxesTest, AxesFillTheirRowAndColumnAndTheTipsShowAsDescribed) {
    const TAxesCase& row = GetParam();
    const std::int32_t w = row.size.width, h = row.size.height, hh = h / 2, ax = row.axisX;
    TRasterSurface surface(w, h);
    DrawAxes(surface, ax, row.hLabel, row.vLabel);
    for (std::int32_t x = 0; x < w; ++x) {
        // ASSERT stops at the first gap, so a missing axis does not report every column.
        ASSERT_EQ(surface.Pixel(x, hh), clBlack) << "row " << hh << ", column " << x;
    }
    for (std::int32_t y = 0; y < h; ++y) {
        ASSERT_EQ(surface.Pixel(ax, y), clBlack) << "column " << ax << ", row " << y;
    }
    // The horizontal arrow head shows from column W - 1 to W - 10; its tip,
    // (W, hh), is clipped away.
    EXPECT_EQ(surface.Pixel(w - 10, hh - 5), clBlack);
    EXPECT_EQ(surface.Pixel(w - 10, hh + 5), clBlack);
    // Together with the black pixel at W - 10, this fixes where the stroke ends.
    EXPECT_EQ(surface.Pixel(w - 11, hh - 5), clWhite);
    // The strokes move 5 rows over 10 columns, so at W - 1 they are half a row off the axis; both
    // must round outward.
    EXPECT_EQ(surface.Pixel(w - 1, hh - 1), clBlack);
    EXPECT_EQ(surface.Pixel(w - 1, hh + 1), clBlack);
    // The vertical arrow head: the tip (axisX, 0) and the stroke ends.
    EXPECT_EQ(surface.Pixel(ax, 0), clBlack);
    EXPECT_EQ(surface.Pixel(ax + 5, 10), clBlack);
    EXPECT_EQ(surface.Pixel(ax - 5, 10), clBlack);
    EXPECT_EQ(surface.Pixel(ax + 6, 10), clWhite);
    // Each stroke covers one pixel per row.
    for (std::int32_t y = 0; y <= 10; ++y) {
        int right = 0, left = 0;
        // The window reaches one column past the stroke's end at ax + 5 to catch a stray pixel,
        // and stops short of the label box at ax + 7.
        for (std::int32_t x = ax + 1; x <= ax + 6; ++x)
            right += surface.Pixel(x, y) == clBlack;
        for (std::int32_t x = ax - 6; x <= ax - 1; ++x)
            left += surface.Pixel(x, y) == clBlack;
        // In row 0 both strokes are still on the axis column, which the counts leave out.
        EXPECT_EQ(right, y == 0 ? 0 : 1) << "row " << y;
        EXPECT_EQ(left, y == 0 ? 0 : 1) << "row " << y;
    }
}

// Over a red picture the label boxes come out white; the vertical label
// starts two columns right of the arrow head and never covers it.
TEST_P(AxesTest, LabelBoxesBlankOutWhatLayBeneath) {
    const TAxesCase& row = GetParam();
    const std::int32_t w = row.size.width, h = row.size.height, hh = h / 2, ax = row.axisX;
    TRasterSurface surface(w, h);
    surface.SetPenColor(clRed);
    // Red tells a pixel left alone from one painted white; on a fresh raster a blanked box would
    // not show.
    for (std::int32_t y = 0; y < h; ++y) {
        surface.MoveTo(0, y);
        surface.LineTo(w, y);
    }
    DrawAxes(surface, ax, row.hLabel, row.vLabel);
    const auto boxWidth = [](const char* label) {
        return 6 * static_cast<std::int32_t>(std::string(label).size());
    };
    for (std::int32_t y = hh - 20; y < hh - 20 + 13; ++y) {
        // Both label lengths fit: one letter takes columns 330 to 335 of 345, two take 603 to 614
        // of 618. The x < w test would matter only for a longer label.
        for (std::int32_t x = w - 15; x < w - 15 + boxWidth(row.hLabel) && x < w; ++x) {
            ASSERT_EQ(surface.Pixel(x, y), clWhite) << x << ", " << y;
        }
    }
    for (std::int32_t y = 0; y < 13; ++y) {
        for (std::int32_t x = ax + 7; x < ax + 7 + boxWidth(row.vLabel); ++x) {
            ASSERT_EQ(surface.Pixel(x, y), clWhite) << x << ", " << y;
        }
    }
    // Row 10 is among the label's rows 0 to 12, so a box starting two columns further left would
    // erase this stroke end.
    EXPECT_EQ(surface.Pixel(ax + 5, 10), clBlack);
    EXPECT_EQ(surface.Pixel(ax + 6, 0), clRed);  // between the stroke and the box
    EXPECT_EQ(surface.Pixel(ax - 7, 0), clRed);
    // The column just left of the box stays red, so the box starts exactly at W - 15.
    EXPECT_EQ(surface.Pixel(w - 16, hh - 20), clRed);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(DesignSizes, AxesTest, testing::ValuesIn(kAxesCases),
                         [](const testing::TestParamInfo<TAxesCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

}  // namespace
