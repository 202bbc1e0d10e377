// The program as a whole, short of the process: exit statuses, what each
// stream holds, and files replaced only by complete ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;

// The run with no options: 1500 steps of 0,007 end at t = 10,5. The last line, a single blank, is
// part of the listing and is compared too.
const std::string kDefaultListing =
    "X1.x [ 1500 ]= 4,96650248938901\n"
    "X2.x [ 1500 ]= 8,33416779155454\n"
    "X3.x [ 1500 ]= 16,0284253307036\n"
    "X.t  [ 1500 ]= 10,5\n"
    " \n";

// Digit for digit the listing above: the separator may change how numbers are read and written,
// not the run itself.
const std::string kDefaultListingWithPoint =
    "X1.x [ 1500 ]= 4.96650248938901\n"
    "X2.x [ 1500 ]= 8.33416779155454\n"
    "X3.x [ 1500 ]= 16.0284253307036\n"
    "X.t  [ 1500 ]= 10.5\n"
    " \n";

// out and err are each compared whole, so a row also states what must not be printed: an empty
// string means that nothing may reach that stream.
struct TStatusCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

class CliStatus : public testing::TestWithParam<TStatusCase> {};

TEST_P(CliStatus, StreamsAndStatusAreAsExpected) {
    const TStatusCase& row = GetParam();
    const TCliOutcome outcome = RunCli(row.args);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, row.err);
}

// Rows without --separator expect the comma, which the tests' platform gives as the locale's. In
// the row that overflows, step 0 is already listed when the step of 1e200 fails, so its lines stay
// on standard output and the status is 1, not the 2 of a usage error. The generator at the end
// must give gtest names that are unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliStatus,
    testing::Values(
        TStatusCase{"default_run", {}, 0, kDefaultListing, ""},
        // The start texts with "." for the window's ",": the same run.
        TStatusCase{"point_separator_runs_the_start_texts",
                    {"--separator", "."},
                    0,
                    kDefaultListingWithPoint,
                    ""},
        TStatusCase{"not_a_number_is_named_by_its_option",
                    {"--r", "2x"},
                    2,
                    "",
                    "vitrell-cli: --r: '2x' is not a valid floating point value.\n"},
        TStatusCase{"comma_text_under_the_point_separator_hints_at_the_other",
                    {"--separator", ".", "--x0", "0.1", "--h", "0,007"},
                    2,
                    "",
                    "vitrell-cli: --h: '0,007' is not a valid floating point value. The decimal "
                    "separator is '.'; --separator , reads it.\n"},
        TStatusCase{"empty_text_after_equals_then_another_option",
                    {"--separator", ",", "--r=", "--b=3"},
                    2,
                    "",
                    "vitrell-cli: --r: '' is not a valid floating point value.\n"},
        TStatusCase{"count_that_does_not_read_is_named_by_its_option",
                    {"--steps", "1e30"},
                    2,
                    "",
                    "vitrell-cli: --steps: Invalid floating point operation.\n"},
        TStatusCase{"detailed_lines_before_a_failure_stay",
                    {"--detailed", "--steps", "2", "--h", "1e200"},
                    1,
                    "X1.x [ 0 ]= 0,1\nX1.t [ 0 ]= 0\n \n",
                    "Floating point overflow.\n"},
        TStatusCase{"separator_newline_is_a_usage_error",
                    {"--separator", "\n"},
                    2,
                    "",
                    "vitrell-cli: --separator: '\\x0A' cannot separate decimals: give one "
                    "punctuation mark or symbol that is no sign or dash, such as . or ,\n"},
        TStatusCase{"usage_error",
                    {"--nope"},
                    2,
                    "",
                    "vitrell-cli: The following argument was not expected: --nope\n"},
        TStatusCase{"no_pictures_without_qt",
                    {"--plots", "."},
                    2,
                    "",
                    "vitrell-cli: --plots: this build of vitrell-cli makes no pictures\n"},
        TStatusCase{"csv_and_fingerprint_both_on_stdout",
                    {"--trajectory", "-", "--fingerprint"},
                    2,
                    "",
                    "vitrell-cli: --trajectory - and --fingerprint cannot both use standard "
                    "output\n"}),
    vitrell_test::TRowName{});

// The fault: under a "." locale vitrell-cli alone failed on the window's
// "0,007".
TEST(CliDefaults, TheDefaultRunUnderAPointLocale) {
    // CliMain is called directly because the platform must be altered first. With no --separator
    // among the arguments, the locale's "." is what the program goes by, and the listing must come
    // out with points.
    TCliPlatform platform = vitrell_test::TestPlatform();
    platform.localeSeparator = [] { return std::string("."); };
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(CliMain({}, platform, out, err), 0);
    EXPECT_EQ(vitrell_test::ReadStream(out), kDefaultListingWithPoint);
    EXPECT_EQ(vitrell_test::ReadStream(err), "");
}

// A count keeps its low 32 bits, read as a signed number: 4294967297 is 2^32 + 1 and runs as 1,
// while -7 stays below 0.
TEST(CliCounts, WrappedAndNegativeCountsRunAsTheirLow32Bits) {
    const TCliOutcome one = RunCli({"--steps", "1"});
    ASSERT_EQ(one.status, 0);
    // Makes sure the run compared with below is truly one of a single step; the 11 characters are
    // the label up to the equals sign.
    EXPECT_EQ(one.out.substr(0, 11), "X1.x [ 1 ]=");
    EXPECT_EQ(RunCli({"--steps", "4294967297"}).out, one.out);  // 2^32 + 1
    // Below 0 the first step is still made, as with a count of 0.
    EXPECT_EQ(RunCli({"--steps", "-7"}).out, RunCli({"--steps", "0"}).out);
    // Two refused runs would have equal, empty outputs as well, so the status shows that the run
    // was made.
    EXPECT_EQ(RunCli({"--steps", "-7"}).status, 0);
}

TEST(CliFiles, TrajectoryGoesToItsFileAndTheListingToStdout) {
    const TScratchDir dir;
    const auto path = dir.Path() / "run.csv";
    const TCliOutcome outcome = RunCli({"--steps", "3", "--trajectory", path.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.substr(0, 5), "X1.x ");
    const std::string csv = ReadFile(path);
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "step,t,x,y,z");
    // The header and four rows: a run of 3 steps writes one row more than its steps.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    // The whole folder is compared, so a temporary file left beside run.csv would fail the test.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.csv"});
}

TEST(CliFiles, TrajectoryOnStdoutReplacesTheListing) {
    const TCliOutcome outcome = RunCli({"--steps", "2", "--trajectory", "-"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out.substr(0, 13), "step,t,x,y,z\n");
    // The header and three rows for 2 steps. Lines of the listing mixed into the CSV would raise
    // the count.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 4);
}

TEST(CliFiles, AFailedRunLeavesTheOldFileWhole) {
    const TScratchDir dir;
    const auto path = dir.Path() / "run.csv";
    // The stream is a temporary, closed at the end of this statement, so the old text is on disk
    // before the run starts.
    std::ofstream(path) << "the good one\n";
    // The step of 1e200 makes the run overflow after it has begun, so the failure comes when the
    // trajectory may already be partly written. The old file must neither be cut short nor
    // replaced, and nothing else may stay in the folder.
    const TCliOutcome outcome =
        RunCli({"--steps", "3", "--h", "1e200", "--trajectory", path.string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(ReadFile(path), "the good one\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.csv"});
}

// The old trajectory and plots, and what one run with --trajectory and
// --plots into the same folder must leave there.
class CliFilesReplacedTogether : public testing::TestWithParam<const char*> {
protected:
    // The order counts: the list is compared as a whole with dir_.Names(), so a new name must go
    // in its alphabetical place.
    const std::vector<std::string> names_{"run.csv", "time.png", "xy.png", "zy.png"};
    TScratchDir dir_;

    // Writes an old version of all four files, then makes one run that would replace them. refused
    // names the picture that cannot be written; an empty string refuses none. Each test has its
    // own dir_, so nothing carries over from one to the next.
    TCliOutcome RunRefusing(const std::string& refused) {
        for (const std::string& name : names_)
            std::ofstream(dir_.Path() / name) << "old " << name << "\n";
        vitrell_test::TTextPictures pictures(refused);
        return RunCli({"--steps", "3", "--trajectory", (dir_.Path() / "run.csv").string(),
                       "--plots", dir_.Path().string()},
                      &pictures);
    }
};

// Whichever picture is refused, the trajectory and the other two pictures must keep their old text
// too. That holds only if no file is replaced before all of them are completely written: replacing
// each as it is finished would leave new and old files side by side.
TEST_P(CliFilesReplacedTogether, APictureThatCannotBeWrittenKeepsEveryOldFile) {
    const std::string refused = GetParam();
    const TCliOutcome outcome = RunRefusing(refused);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "vitrell-cli: cannot write " + (dir_.Path() / refused).string() +
                               ": No space left on device\n");
    for (const std::string& name : names_)
        EXPECT_EQ(ReadFile(dir_.Path() / name), "old " + name + "\n");
    EXPECT_EQ(dir_.Names(), names_);  // no temporary file left
}

// Named by the picture refused: time, xy, zy.
std::string PictureName(const testing::TestParamInfo<const char*>& row) {
    const std::string name = row.param;
    // Cuts "time.png" to "time", as gtest does not accept a dot in the name of a parameterized
    // test.
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(EachPicture, CliFilesReplacedTogether,
                         testing::Values("time.png", "xy.png", "zy.png"), PictureName);

// The counterpart of the test above: without it, a program that never replaced anything would
// pass. As a TEST_F it runs once, outside the instantiation, and must not call GetParam().
TEST_F(CliFilesReplacedTogether, AllAreReplacedWhenAllAreWritten) {
    const TCliOutcome outcome = RunRefusing("");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFile(dir_.Path() / "run.csv").substr(0, 13), "step,t,x,y,z\n");
    EXPECT_EQ(ReadFile(dir_.Path() / "time.png"), "picture 345x249\n");
    EXPECT_EQ(dir_.Names(), names_);
}

// --plots into a folder that is not there yet, as a first try would give it.
TEST(CliPlotsFolder, PlotsIntoAFolderThatDoesNotExist) {
    const TScratchDir dir;
    vitrell_test::TTextPictures pictures;
    // Two folders are missing, "a" and "plots" inside it, so both have to be made. The slash at
    // the end of the path must not get in the way.
    const TCliOutcome outcome =
        RunCli({"--steps", "3", "--plots", (dir.Path() / "a" / "plots/").string()}, &pictures);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFile(dir.Path() / "a" / "plots" / "time.png"), "picture 345x249\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a"});
}

// The overflow comes after the folders are asked for. Both must go again, "a" as well as
// "a/plots", while the scratch folder, which was there before, stays.
TEST(CliPlotsFolder, AFailedRunRemovesTheFoldersItMade) {
    const TScratchDir dir;
    vitrell_test::TTextPictures pictures;
    const TCliOutcome outcome =
        RunCli({"--steps", "3", "--h", "1e200", "--plots", (dir.Path() / "a" / "plots").string()},
               &pictures);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(dir.Names().empty());
}

TEST(CliPlotsFolder, AFolderGivenWithASlashIsNamedWithoutADoubledOne) {
    const TScratchDir dir;
    vitrell_test::TTextPictures pictures("xy.png");
    const TCliOutcome outcome =
        RunCli({"--steps", "3", "--plots", dir.Path().string() + "/"}, &pictures);
    EXPECT_EQ(outcome.status, 2);
    // Plain joining of the folder, a slash and the name would give "//xy.png" here.
    EXPECT_EQ(outcome.err, "vitrell-cli: cannot write " + dir.Path().string() +
                               "/xy.png: No space left on device\n");
}

TEST(CliFiles, AnUnwritablePlaceIsAUsageErrorBeforeTheRun) {
    const TScratchDir dir;
    // Unlike the folder of --plots, the folder of a --trajectory file is not made for the user, so
    // this path cannot be opened.
    const auto path = dir.Path() / "missing" / "run.csv";
    const TCliOutcome outcome = RunCli({"--trajectory", path.string()});
    EXPECT_EQ(outcome.status, 2);
    // With --trajectory to a file the listing goes to standard output, so an empty one shows that
    // the refusal came before any of it was printed.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "vitrell-cli: cannot write " + path.string() + ": No such file or directory\n");
}

}  // namespace
