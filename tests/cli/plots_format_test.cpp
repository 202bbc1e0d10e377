// --plots-size, --format and --view3d: what each reads, every malformed text
// refused naming its option, and the files --plots then writes.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "cli/usage_error.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;
using vitrell_test::TTextPictures;

// The callback answers "," on every machine, so no row depends on the settings of the host. The
// numbers in --view3d still take a point: "-45.5,-90" reads as -45.5 and -90, the comma only
// parting the two.
TCliOptions Parse(std::vector<std::string> args) {
    return ParseCliOptions(args, [] { return std::string(","); });
}

// One command line and what must come out of it. An empty size or turn means the option has to
// stay unset, which is not the same as zero; format has no unset state, since png is expected both
// when named and when --format is absent.
struct TReadCase {
    const char* name;
    std::vector<std::string> args;
    std::optional<TPlotSize> size;
    TPictureFormat format;
    // Azimuth first, then elevation, in degrees.
    std::optional<std::pair<double, double>> turn;
};

// The rows mix the two spellings, "--format svg" and "--format=pdf". 1x1 and 8000x8000 are the
// inclusive ends of the size range; 0x600 and 8001x600 among the refused rows lie just outside
// them.
const TReadCase kReadCases[] = {
    {"plots_alone_keep_the_defaults", {"--plots", "p"}, {}, TPictureFormat::kPng, {}},
    {"size",
     {"--plots", "p", "--plots-size", "1600x1000"},
     TPlotSize{1600, 1000},
     TPictureFormat::kPng,
     {}},
    {"largest_size",
     {"--plots", "p", "--plots-size", "8000x8000"},
     TPlotSize{8000, 8000},
     TPictureFormat::kPng,
     {}},
    {"smallest_size",
     {"--plots", "p", "--plots-size=1x1"},
     TPlotSize{1, 1},
     TPictureFormat::kPng,
     {}},
    {"svg", {"--plots", "p", "--format", "svg"}, {}, TPictureFormat::kSvg, {}},
    {"pdf", {"--plots", "p", "--format=pdf"}, {}, TPictureFormat::kPdf, {}},
    {"png_named", {"--plots", "p", "--format", "png"}, {}, TPictureFormat::kPng, {}},
    {"view3d_whole_degrees",
     {"--plots", "p", "--view3d", "30,20"},
     {},
     TPictureFormat::kPng,
     std::pair{30.0, 20.0}},
    {"view3d_fractions_and_signs",
     {"--plots", "p", "--view3d", "-45.5,-90"},
     {},
     TPictureFormat::kPng,
     std::pair{-45.5, -90.0}},
};

TEST(CliPictureOptions, ReadAsGiven) {
    for (const TReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        const TCliOptions options = Parse(c.args);
        // Must stop the test on a mismatch, because the lines below dereference plotsSize, and
        // reading an empty optional is undefined.
        ASSERT_EQ(options.plotsSize.has_value(), c.size.has_value());
        if (c.size) {
            EXPECT_EQ(options.plotsSize->width, c.size->width);
            EXPECT_EQ(options.plotsSize->height, c.size->height);
        }
        EXPECT_EQ(options.plotsFormat, c.format);
        ASSERT_EQ(options.view3d.has_value(), c.turn.has_value());
        if (c.turn) {
            // Exact comparison of doubles holds because every angle in the table, -45.5 included,
            // has an exact binary form. A row with a value such as 0.1 would need the parser to
            // round as the compiler does.
            EXPECT_EQ(options.view3d->azimuth, c.turn->first);
            EXPECT_EQ(options.view3d->elevation, c.turn->second);
            // No row asks for perspective, so it has to stay off whenever a turn is given.
            EXPECT_FALSE(options.view3d->perspective);
        }
    }
}

// The message is the whole text of the exception, without the "vitrell-cli: " prefix and the line
// break that the program adds when it prints the error.
struct TRefusedCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// Each row has one fault, so its message is not a matter of which check runs first: the rows
// lacking --plots carry well-formed values. A size is judged by form, then by range:
// "600x99999999999999999999999" is digits on both sides, so it gets the range message though it
// overflows 64 bits, and "0x600" is a width of 0, not a hexadecimal number. "30,5,20" is refused
// because it could mean 30.5 and 20 or 30 and 5.20.
const TRefusedCase kRefusedCases[] = {
    {"size_without_plots", {"--plots-size", "100x100"}, "--plots-size needs --plots"},
    {"format_without_plots", {"--format", "svg"}, "--format needs --plots"},
    {"view3d_without_plots", {"--view3d", "30,20"}, "--view3d needs --plots"},
    {"size_not_two_numbers",
     {"--plots", "p", "--plots-size", "big"},
     "--plots-size: 'big' is not WIDTHxHEIGHT in pixels, such as 1600x1000"},
    {"size_with_a_sign",
     {"--plots", "p", "--plots-size", "+100x100"},
     "--plots-size: '+100x100' is not WIDTHxHEIGHT in pixels, such as 1600x1000"},
    {"size_with_a_capital_x",
     {"--plots", "p", "--plots-size", "100X100"},
     "--plots-size: '100X100' is not WIDTHxHEIGHT in pixels, such as 1600x1000"},
    {"size_missing_its_height",
     {"--plots", "p", "--plots-size", "100x"},
     "--plots-size: '100x' is not WIDTHxHEIGHT in pixels, such as 1600x1000"},
    {"size_empty",
     {"--plots", "p", "--plots-size="},
     "--plots-size: '' is not WIDTHxHEIGHT in pixels, such as 1600x1000"},
    {"size_beyond_8000",
     {"--plots", "p", "--plots-size", "8001x600"},
     "--plots-size: '8001x600': each side must be 1 to 8000 pixels"},
    {"size_beyond_64_bits",
     {"--plots", "p", "--plots-size", "600x99999999999999999999999"},
     "--plots-size: '600x99999999999999999999999': each side must be 1 to 8000 pixels"},
    {"size_zero",
     {"--plots", "p", "--plots-size", "0x600"},
     "--plots-size: '0x600': each side must be 1 to 8000 pixels"},
    {"format_unknown",
     {"--plots", "p", "--format", "jpg"},
     "--format: 'jpg' is not png, svg or pdf"},
    {"format_upper_case",
     {"--plots", "p", "--format", "SVG"},
     "--format: 'SVG' is not png, svg or pdf"},
    {"view3d_one_number",
     {"--plots", "p", "--view3d", "30"},
     "--view3d: '30' is not AZIMUTH,ELEVATION in degrees, such as 30,20 or -45.5,10"},
    {"view3d_decimal_comma",
     {"--plots", "p", "--view3d", "30,5,20"},
     "--view3d: '30,5,20' is not AZIMUTH,ELEVATION in degrees, such as 30,20 or -45.5,10"},
    {"view3d_not_a_number",
     {"--plots", "p", "--view3d", "nan,20"},
     "--view3d: 'nan,20' is not AZIMUTH,ELEVATION in degrees, such as 30,20 or -45.5,10"},
    {"view3d_elevation_beyond_90",
     {"--plots", "p", "--view3d", "30,91"},
     "--view3d: '30,91': the azimuth must be from -360 to 360 degrees and the elevation from "
     "-90 to 90"},
    {"view3d_azimuth_beyond_360",
     {"--plots", "p", "--view3d", "361,0"},
     "--view3d: '361,0': the azimuth must be from -360 to 360 degrees and the elevation from "
     "-90 to 90"},
};

TEST(CliPictureOptions, MalformedTextsRefusedNamingTheOption) {
    for (const TRefusedCase& c : kRefusedCases) {
        SCOPED_TRACE(c.name);
        try {
            Parse(c.args);
            // Unlike FAIL, this does not return from the test, so the remaining rows still run.
            ADD_FAILURE() << "no usage error";
        } catch (const EUsage& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Takes a bad size through the whole program instead of the parser alone. The step count is valid,
// so the size is the only reason to stop; the empty standard output and the empty folder show that
// neither a listing nor a plot was begun.
TEST(CliPictureOptions, RefusedAsAUsageErrorBeforeAnyRun) {
    const TScratchDir dir;
    TTextPictures pictures;
    const TCliOutcome outcome = RunCli(
        {"--steps", "3", "--plots", dir.Path().string(), "--plots-size", "9000x9000"}, &pictures);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "vitrell-cli: --plots-size: '9000x9000': each side must be 1 to 8000 "
              "pixels\n");
    EXPECT_TRUE(dir.Names().empty());
}

struct TFilesCase {
    const char* name;
    std::vector<std::string> args;
    // Each file and what the text pictures wrote in it.
    std::vector<std::pair<std::string, std::string>> files;
};

// Files stand in the order dir.Names() must give them, by name: "xy.png" comes before "xyz.png"
// because '.' sorts before 'z'. Without --plots-size each plot has its own size, 800x600 for the
// 3D view; with it, all of them take the one given.
const TFilesCase kFilesCases[] = {
    {"defaults_unchanged",
     {},
     {{"time.png", "picture 345x249\n"},
      {"xy.png", "picture 618x337\n"},
      {"zy.png", "picture 617x337\n"}}},
    {"size_for_every_plot",
     {"--plots-size", "1000x500"},
     {{"time.png", "picture 1000x500\n"},
      {"xy.png", "picture 1000x500\n"},
      {"zy.png", "picture 1000x500\n"}}},
    {"svg_files",
     {"--format", "svg"},
     {{"time.svg", "picture 345x249 svg\n"},
      {"xy.svg", "picture 618x337 svg\n"},
      {"zy.svg", "picture 617x337 svg\n"}}},
    {"view3d_a_fourth_file",
     {"--view3d", "30,20"},
     {{"time.png", "picture 345x249\n"},
      {"xy.png", "picture 618x337\n"},
      {"xyz.png", "picture 800x600 png\n"},
      {"zy.png", "picture 617x337\n"}}},
    {"all_three",
     {"--view3d", "30,20", "--format", "pdf", "--plots-size", "2000x1500"},
     {{"time.pdf", "picture 2000x1500 pdf\n"},
      {"xy.pdf", "picture 2000x1500 pdf\n"},
      {"xyz.pdf", "picture 2000x1500 pdf\n"},
      {"zy.pdf", "picture 2000x1500 pdf\n"}}},
};

TEST(CliPictureFiles, NamedByFormatAndSizedAsAsked) {
    for (const TFilesCase& c : kFilesCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row, so files of an earlier row can neither satisfy nor upset
        // the checks.
        const TScratchDir dir;
        TTextPictures pictures;
        std::vector<std::string> args = {"--steps", "30", "--plots", dir.Path().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TCliOutcome outcome = RunCli(args, &pictures);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::vector<std::string> names;
        for (const auto& [name, text] : c.files) {
            names.push_back(name);
            EXPECT_EQ(ReadFile(dir.Path() / name), text) << name;
        }
        // Comparing the whole list also catches a file too many, such as a 3D view nobody asked
        // for or a leftover temporary file.
        EXPECT_EQ(dir.Names(), names);
    }
}

// A 3D view that cannot be written leaves every old file as it was.
TEST(CliPictureFiles, AView3dThatCannotBeWrittenKeepsEveryOldFile) {
    const TScratchDir dir;
    const std::vector<std::string> names = {"time.svg", "xy.svg", "xyz.svg", "zy.svg"};
    // Each stream is a temporary that closes at the end of its statement, so the old text is on
    // disk before the program runs.
    for (const std::string& name : names)
        std::ofstream(dir.Path() / name) << "old\n";
    // Makes the writing of this one picture fail; the other three could be written.
    TTextPictures pictures("xyz.svg");
    const TCliOutcome outcome = RunCli(
        {"--steps", "30", "--plots", dir.Path().string(), "--format", "svg", "--view3d", "0,0"},
        &pictures);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "vitrell-cli: cannot write " + (dir.Path() / "xyz.svg").string() +
                               ": No space left on device\n");
    // The three plots that could be written must also keep their old text: none is replaced unless
    // all can be.
    for (const std::string& name : names)
        EXPECT_EQ(ReadFile(dir.Path() / name), "old\n") << name;
    // The failed run must leave no temporary file behind either.
    EXPECT_EQ(dir.Names(), names);
}

}  // namespace
