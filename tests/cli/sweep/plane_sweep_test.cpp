// Sweeps over a plane of two parameters: each cell's line bit for bit the
// one-parameter sweep's at that pair, the same bytes however the plane is
// run (jobs, shards merged, a record resumed), records and merges that
// refuse what does not check, and the map's colours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/sweep/plane_cells.h"
#include "cli/sweep/plane_map.h"
#include "present/raster/raster_surface.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;

// Splits at each newline. A final newline adds no empty line, and empty text gives no lines at
// all, so the sizes taken below count real output lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Takes args by value and extends the copy, so shared lists such as kRun and kPlane stay as they
// are and calls can be nested. The order is kept: args first, then more.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// kPlane is built from this list during start-up, and such constants are initialised in the order
// they are defined in a file, so this one has to stay above it.
const std::vector<std::string> kRun = {"--separator", ".",    "--x0", "0.1",     "--y0",
                                       "0.1",         "--z0", "0.1",  "--steps", "1500"};

// The plane's lines of one row: those whose second field is value, with it
// taken out, so that they read as the one-parameter sweep's.
std::vector<std::string> RowOf(const std::vector<std::string>& lines, const std::string& value) {
    std::vector<std::string> row;
    for (const std::string& line : lines) {
        const std::size_t tab = line.find('\t');
        const std::size_t second = line.find('\t', tab + 1);
        // Compares the whole second field as text, so "4" does not match "40" or "4.0". The cut
        // keeps the second tab: for value "4" the line "20<tab>4<tab>0.5" becomes "20<tab>0.5". A
        // matching line needs that second tab, as substr throws without it.
        if (line.substr(tab + 1, second - tab - 1) == value)
            row.push_back(line.substr(0, tab) + line.substr(second));
    }
    return row;
}

// One plane and the one-parameter sweeps that must give the same lines. upValues has to list every
// value of the second sweep, in order and spelled as the program prints it, since each is both
// searched for in the output and passed back as an option.
struct TExactCase {
    const char* name;
    std::vector<std::string> plane;  // the two sweeps and what else is asked
    std::string upOption;            // the second sweep's parameter as an option
    std::vector<std::string> upValues;
    std::vector<std::string> oneParameter;  // the first sweep and the same asks
};

// The up values follow from the second sweep's from:to:step, so the two are changed together:
// q=4:10:3 gives 4, 7 and 10, and r=20:200:90 gives 20, 110 and 200. The remaining options, such
// as --fingerprint, must be the same in both argument lists or the lines differ in their fields.
const TExactCase kExactCases[] = {
    {"r_across_q_up",
     {"--sweep", "r=20:40:5", "--sweep", "q=4:10:3", "--fingerprint"},
     "--q",
     {"4", "7", "10"},
     {"--sweep", "r=20:40:5", "--fingerprint"}},
    {"without_fingerprints",
     {"--sweep", "r=20:40:5", "--sweep", "q=4:10:3"},
     "--q",
     {"4", "7", "10"},
     {"--sweep", "r=20:40:5"}},
    // h and r where some cells overflow and the cells beside them run.
    {"failing_cells_among_others",
     {"--sweep", "h=0.007:0.107:0.05", "--sweep", "r=20:200:90", "--fingerprint"},
     "--r",
     {"20", "110", "200"},
     {"--sweep", "h=0.007:0.107:0.05", "--fingerprint"}},
    {"lambda1_in_lockstep",
     {"--sweep", "r=20:40:10", "--sweep", "b=2:3:0.5", "--lyapunov", "--fingerprint"},
     "--b",
     {"2", "2.5", "3"},
     {"--sweep", "r=20:40:10", "--lyapunov", "--fingerprint"}},
};

class PlaneExact : public testing::TestWithParam<TExactCase> {};

// Runs the plane once, then the one-parameter sweep once for each up value, and compares that
// sweep's lines with the plane's lines for the same value after RowOf has taken the second field
// out.
TEST_P(PlaneExact, EachCellIsTheOneParameterSweepsLineAtThatPair) {
    const TExactCase& row = GetParam();
    const TCliOutcome plane = RunCli(With(kRun, row.plane));
    // Status 1 is let through along with 0, because one case has cells that overflow. Status 2,
    // which the refusal tests below expect, ends the test here.
    ASSERT_LE(plane.status, 1) << plane.err;
    const std::vector<std::string> lines = Lines(plane.out);
    std::size_t compared = 0;
    for (const std::string& value : row.upValues) {
        SCOPED_TRACE(row.upOption + " " + value);
        const TCliOutcome one = RunCli(With(With(kRun, row.oneParameter), {row.upOption, value}));
        EXPECT_EQ(RowOf(lines, value), Lines(one.out));
        // Adds up the lines accounted for. A plane line whose second field is none of the up
        // values is dropped by RowOf unnoticed, and only this sum shows it: r=20:40:5 with three
        // values of q must come to 3 times 5, or 15.
        compared += Lines(one.out).size();
    }
    // Row order: every line belongs to one row, the rows in order.
    EXPECT_EQ(compared, lines.size());
    // Two empty outputs would pass the comparisons above, and front() and back() are undefined on
    // an empty vector.
    ASSERT_FALSE(lines.empty());
    // The tabs on both sides make a whole field match; without them "4" would also be found inside
    // "40".
    EXPECT_TRUE(lines.front().find("\t" + row.upValues.front() + "\t") != std::string::npos);
    EXPECT_TRUE(lines.back().find("\t" + row.upValues.back() + "\t") != std::string::npos);
}

// GoogleTest makes this text part of the test's name, so a case's name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plane, PlaneExact, testing::ValuesIn(kExactCases),
                         [](const testing::TestParamInfo<TExactCase>& row) {
                             return std::string(row.param.name);
                         });

// 9 x 23 cells: four tiles, the last one short.
const std::vector<std::string> kPlane =
    With(kRun, {"--sweep", "r=20:28:1", "--sweep", "q=4:15:0.5", "--period", "--lyapunov"});

// The output of a single job is the reference. The same plane is then run on seven jobs, as three
// shards merged, and with one shard's record cut short and resumed, and each way has to end in the
// same bytes.
TEST(PlaneSweep, TheSameBytesOnAnyJobsInShardsMergedAndResumed) {
    const TCliOutcome one = RunCli(With(kPlane, {"--jobs", "1"}));
    ASSERT_EQ(one.status, 0) << one.err;
    // r=20:28:1 has 9 values and q=4:15:0.5 has 23, so 207 lines.
    ASSERT_EQ(Lines(one.out).size(), 9U * 23U);
    EXPECT_EQ(RunCli(With(kPlane, {"--jobs", "7"})).out, one.out);

    const TScratchDir dir;
    // The option takes place 0, so merge[k] is the record of shard k. The cut and the replacement
    // further down rely on this.
    std::vector<std::string> merge = {"--merge"};
    for (int k = 1; k <= 3; ++k) {
        const std::string record = (dir.Path() / ("part-" + std::to_string(k) + ".rec")).string();
        const TCliOutcome shard = RunCli(
            With(kPlane, {"--shard", std::to_string(k) + "/3", "--out", record, "--jobs", "2"}));
        ASSERT_EQ(shard.status, 0) << shard.err;
        merge.push_back(record);
    }
    const TCliOutcome merged = RunCli(merge);
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, one.out);

    // A task stopped in the middle of its second tile's write: the tile cut
    // short runs again, the first is read back.
    const std::string whole = ReadFile(merge[1]);
    // The outer search starts one character past the first marker, as it would otherwise find that
    // same marker again. With no marker at all, npos + 1 wraps to 0 and the result is still npos,
    // which the assertion catches.
    const std::size_t secondTile = whole.find("#tile", whole.find("#tile") + 1);
    ASSERT_NE(secondTile, std::string::npos);
    const std::string cut = (dir.Path() / "cut.rec").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the next run opens it. The second tile must stay longer than 300 bytes for the cut to
    // fall inside it.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, secondTile + 300);
    const TCliOutcome resumed = RunCli(With(kPlane, {"--shard", "1/3", "--out", cut}));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    // The reference here is the same shard run without a record, so lines read back and lines
    // computed again must both match.
    EXPECT_EQ(resumed.out, RunCli(With(kPlane, {"--shard", "1/3"})).out);
    // Merging once more with the resumed record checks the file it left behind, not just what it
    // printed.
    merge[1] = cut;
    EXPECT_EQ(RunCli(merge).out, one.out);
}

// One way to spoil the records or the arguments, and the refusal it must bring. make gets the
// paths of two finished records and may rewrite them before it returns the command line.
struct TRefusedRecordCase {
    const char* name;
    // Edits the records of shards 1 and 2 of 2 and gives the arguments.
    std::function<std::vector<std::string>(const std::string&, const std::string&)> make;
    const char* message;  // what standard error says
};

// Changes the first occurrence only and returns the text unaltered if there is none. A case whose
// text is no longer found therefore runs on an unspoiled record and fails for want of the refusal.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The first cell line of a record with a digit put before its x.
std::string FirstCellChanged(std::string text) {
    const std::size_t line = text.find('\n', text.find("#tile")) + 1;
    // Steps over two tabs to the third field: "20<tab>4<tab>0.5" becomes "20<tab>4<tab>10.5".
    // Nothing else in the record is touched, so the tile's SHA-256 no longer agrees with its
    // lines.
    const std::size_t x = text.find('\t', text.find('\t', line) + 1) + 1;
    return text.insert(x, "1");
}

void Edit(const std::string& path, const std::function<std::string(std::string)>& edit) {
    // The file is read and edited before the stream below opens it, since opening with trunc
    // empties it. Folding both into one statement would read an empty file.
    const std::string text = edit(ReadFile(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const TRefusedRecordCase kRefusedRecords[] = {
    {"merge_lacking_a_shard",
     [](const std::string& one, const std::string&) {
         // Shard 1 of 2 lacks tile 1. Cells are counted along r first, 9 to a row: q=7.5 is row 7
         // and r=21 column 1, so the tile named in the message starts at cell 7 * 9 + 1 = 64.
         return std::vector<std::string>{"--merge", one};
     },
     "tile 1 (from cell r=21, q=7.5) is in no record given"},
    {"merge_of_a_record_twice",
     [](const std::string& one, const std::string& two) {
         return std::vector<std::string>{"--merge", one, two, one};
     },
     "tile 0 is in both"},
    {"merge_of_another_plane",
     [](const std::string& one, const std::string& two) {
         Edit(two, [](std::string text) { return Replaced(text, "steps=1500", "steps=1501"); });
         return std::vector<std::string>{"--merge", one, two};
     },
     "is a record of another plane"},
    {"merge_of_a_changed_line",
     [](const std::string& one, const std::string& two) {
         // Only the second record is spoiled, yet the test also expects no output from the intact
         // first one.
         Edit(two, FirstCellChanged);
         return std::vector<std::string>{"--merge", one, two};
     },
     "a SHA-256 its lines do not have"},
    {"resume_with_a_changed_line",
     [](const std::string& one, const std::string&) {
         Edit(one, FirstCellChanged);
         return With(kPlane, {"--shard", "1/2", "--out", one});
     },
     "a SHA-256 its lines do not have"},
    {"resume_of_another_shard",
     [](const std::string& one, const std::string&) {
         // The record is intact and of the same plane; only the shard asked for differs from the
         // one it was written for.
         return With(kPlane, {"--shard", "2/2", "--out", one});
     },
     "holds another plane or shard"},
    {"merge_of_no_record",
     [](const std::string& one, const std::string&) {
         std::ofstream(one, std::ios::trunc) << "r\tq\n";
         return std::vector<std::string>{"--merge", one};
     },
     "does not begin with a plane's header"},
};

class PlaneRecordRefused : public testing::TestWithParam<TRefusedRecordCase> {};

TEST_P(PlaneRecordRefused, WithTheReasonAndNoLineWritten) {
    const TScratchDir dir;
    const std::string one = (dir.Path() / "1.rec").string();
    const std::string two = (dir.Path() / "2.rec").string();
    // Both records must exist before make runs, as most cases edit or name them. A failure here
    // stops the test, so a refusal is not looked for in records that were never made.
    ASSERT_EQ(RunCli(With(kPlane, {"--shard", "1/2", "--out", one})).status, 0);
    ASSERT_EQ(RunCli(With(kPlane, {"--shard", "2/2", "--out", two})).status, 0);
    const std::vector<std::string> args = GetParam().make(one, two);
    // Read after make, because make may itself rewrite this record. The comparison at the end then
    // covers the refused run alone.
    const std::string before = ReadFile(one);
    const TCliOutcome outcome = RunCli(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadFile(one), before);
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneRecordRefused, testing::ValuesIn(kRefusedRecords),
                         [](const testing::TestParamInfo<TRefusedRecordCase>& row) {
                             return std::string(row.param.name);
                         });

struct TUsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

const TUsageCase kUsageCases[] = {
    {"three_sweeps",
     {"--sweep", "r=1:2:1", "--sweep", "q=1:2:1", "--sweep", "b=1:2:1"},
     "given 3 times"},
    {"one_parameter_twice", {"--sweep", "r=1:2:1", "--sweep", "r=3:4:1"}, "both sweeps are of r"},
    {"steps_in_a_plane", {"--sweep", "steps=1:2:1", "--sweep", "r=3:4:1"}, "steps=1:2:1"},
    {"diagram_of_a_plane",
     {"--sweep", "q=1:2:1", "--sweep", "r=3:4:1", "--diagram", "d.png"},
     "a plane draws --map"},
    {"period_without_a_plane", {"--sweep", "r=1:2:1", "--period"}, "--period needs two --sweep"},
    {"map_without_a_measure",
     {"--sweep", "q=1:2:1", "--sweep", "r=3:4:1", "--map", "m.png"},
     "--map needs --lyapunov or --period"},
    {"map_of_an_unknown_format",
     {"--sweep", "q=1:2:1", "--sweep", "r=3:4:1", "--period", "--map", "m.gif"},
     "does not end in .png, .svg or .pdf"},
    {"merge_with_a_sweep", {"--merge", "a.rec", "--sweep", "r=1:2:1"}, "does not go with --merge"},
    {"negative_tolerance",
     {"--sweep", "q=1:2:1", "--sweep", "r=3:4:1", "--period", "--period-tolerance", "-1"},
     "a number of 0 or more"},
};

class PlaneUsage : public testing::TestWithParam<TUsageCase> {};

// Each message is looked for as a part of standard error, so the wording around it may change
// without breaking the test.
TEST_P(PlaneUsage, IsRefusedBeforeAnyRun) {
    const TCliOutcome outcome = RunCli(With({"--separator", "."}, GetParam().args));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneUsage, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<TUsageCase>& row) {
                             return std::string(row.param.name);
                         });

struct TPeriodCase {
    const char* name;
    std::vector<double> maxima;
    double tolerance;
    std::int64_t want;
};

// The results follow from the gaps between neighbours. In the jitter case they are 0.003 and
// 0.005, both under 0.01, so three maxima count as one; from 10 to 10.02 the gap of 0.02 splits
// them into two. With tolerance 0 each gap of 1 separates.
const TPeriodCase kPeriodCases[] = {
    {"settles_without_maxima", {}, 0.01, 0},
    {"cycle_whose_maxima_jitter_below_tolerance", {40.001, 40.004, 40.009}, 0.01, 1},
    {"two_maxima_far_apart", {30, 30.002, 45, 45.003}, 0.01, 2},
    {"gap_just_over_tolerance", {10, 10.02}, 0.01, 2},
    {"zero_tolerance_counts_each", {1, 2, 3, 4}, 0, 4},
};

TEST(PlanePeriod, CountsTheMaximaThatStandApart) {
    for (const TPeriodCase& row : kPeriodCases) {
        // Names the row in a failure message, as all rows share one test and the loop goes on
        // after a failed expectation.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CountPeriod(row.maxima, row.tolerance), row.want);
    }
}

TEST(PlanePeriod, ASimpleCycleHasPeriodOneAndChaosMany) {
    // q = 10, b = 8/3: r = 160 is a stable cycle, r = 28 the chaotic attractor.
    const TCliOutcome outcome = RunCli({"--separator", ".", "--h", "0.002", "--steps", "100000",
                                        "--b", "2.6666666666666667", "--sweep", "r=28:160:132",
                                        "--sweep", "q=10:10:1", "--period"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.out);
    // r=28:160:132 gives just the values 28 and 160, and q=10:10:1 a single one, so the plane is
    // one row of two cells. The second sweep is there because --period needs two.
    ASSERT_EQ(lines.size(), 2U);
    const auto period = [](const std::string& line) {
        // The period is the last field when --lyapunov is not asked for. A line ending in a
        // failure message instead would make stoll throw.
        return std::stoll(line.substr(line.rfind('\t') + 1));
    };
    EXPECT_GT(period(lines[0]), 8);
    EXPECT_EQ(period(lines[1]), 1);
}

// A 3 x 2 plane: negative, zero and positive lambda1 in the first row, a
// failed cell in the second.
TPlaneMapCells MapOf(TMapMeasure measure, const std::vector<std::string>& lines) {
    // Builds the grid by hand and feeds it finished lines, so the map tests choose each cell's
    // value without running a simulation.
    TPlaneGrid grid;
    grid.across = {"r", "1", "3", "1"};
    grid.up = {"q", "1", "2", "1"};
    grid.acrossValues = {{0, "1"}, {1, "2"}, {2, "3"}};
    grid.upValues = {{0, "1"}, {1, "2"}};
    TPlaneMapCells cells(grid, measure, 5);
    for (std::size_t i = 0; i < lines.size(); ++i)
        cells.Add(static_cast<std::int64_t>(i), lines[i], ".");
    return cells;
}

// The colour at the centre of cell (column, row) of a 3 x 2 map, row 0 at
// the bottom.
TColor CellColor(const TRasterSurface& surface, int column, int row) {
    const TMapArea area = MapArea(surface.Width(), surface.Height());
    const int width = area.right - area.left, height = area.bottom - area.top;
    // Centres lie at odd sixths of the width and odd quarters of the height. Pixel rows grow
    // downwards, hence 1 - row: row 0 is sampled at 3/4 of the height and row 1 at 1/4.
    // Multiplying before dividing keeps the integer result exact to a pixel. The 6 and the 4 hold
    // for a 3 x 2 map only.
    return surface.Pixel(area.left + width * (2 * column + 1) / 6,
                         area.top + height * (2 * (1 - row) + 1) / 4);
}

TEST(PlaneMap, Lambda1DivergesFromWhiteAtZeroAndFailedCellsAreGrey) {
    const TPlaneMapCells cells =
        MapOf(TMapMeasure::kLambda1,
              {"1\t1\t0\t0\t0\t-2", "2\t1\t0\t0\t0\t0", "3\t1\t0\t0\t0\t2",
               "1\t2\tFloating point overflow.", "2\t2\t0\t0\t0\t1", "3\t2\t0\t0\t0\t-1"});
    TRasterSurface surface(kMapWidth, kMapHeight);
    DrawPlaneMap(cells, "r", "q", ".", surface);
    const auto rgb = [](TColor c) {
        // A TColor keeps red in its lowest byte and blue in its highest, so the array comes out as
        // red, green, blue.
        return std::array<int, 3>{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c >> 16)};
    };
    const auto negative = rgb(CellColor(surface, 0, 0));
    const auto zero = rgb(CellColor(surface, 1, 0));
    const auto positive = rgb(CellColor(surface, 2, 0));
    // The channels are compared with each other rather than with fixed colours, so the shades may
    // be tuned as long as the sign of lambda1 still decides between blue and red.
    EXPECT_GT(negative[2], negative[0]);  // blue
    EXPECT_EQ(zero[0], zero[2]);          // neither
    EXPECT_GT(zero[1], 240);
    EXPECT_GT(positive[0], positive[2]);  // red
    EXPECT_EQ(CellColor(surface, 0, 1), 0x808080U);
    // The text after the second tab of the failed line is kept as the reason.
    EXPECT_EQ(cells.failures, std::vector<std::string>{"Floating point overflow."});
}

TEST(PlaneMap, PeriodsHaveAColourEach) {
    const TPlaneMapCells cells =
        MapOf(TMapMeasure::kPeriod, {"1\t1\t0\t0\t0\t0", "2\t1\t0\t0\t0\t1", "3\t1\t0\t0\t0\t2",
                                     "1\t2\t0\t0\t0\t9", "2\t2\t0\t0\t0\t300", "3\t2\t0\t0\t0\t1"});
    TRasterSurface surface(kMapWidth, kMapHeight);
    DrawPlaneMap(cells, "r", "q", ".", surface);
    std::vector<TColor> colors;
    for (int row = 0; row < 2; ++row) {
        // Row by row, the order of the lines above, so colors[i] belongs to line i: periods 0, 1,
        // 2, 9, 300 and 1.
        for (int column = 0; column < 3; ++column)
            colors.push_back(CellColor(surface, column, row));
    }
    EXPECT_NE(colors[0], colors[1]);
    EXPECT_NE(colors[1], colors[2]);
    EXPECT_NE(colors[0], colors[2]);
    // Beyond 8 all chaos alike; the same period the same colour.
    EXPECT_EQ(colors[3], colors[4]);
    EXPECT_EQ(colors[5], colors[1]);
}

TEST(PlaneMap, IsWrittenToItsFileAfterTheLines) {
    const TScratchDir dir;
    vitrell_test::TTextPictures pictures;
    const std::string map = (dir.Path() / "map.svg").string();
    const TCliOutcome outcome =
        RunCli(With(kRun, {"--sweep", "r=20:22:1", "--sweep", "q=4:5:1", "--period", "--map", map}),
               &pictures);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // These pictures write a line of text with the size and format, so the file can be compared
    // exactly without drawing a real SVG.
    EXPECT_EQ(ReadFile(map), "picture 900x700 svg\n");
}

}  // namespace
