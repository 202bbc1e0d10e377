// The chaos options' messages: a transient that is no count of steps quoted
// as typed, with its range; a CSV file that cannot be written named with the
// system's reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;

struct TTransientCase {
    std::string name;
    std::string transient;
};

class CliTransientText : public testing::TestWithParam<TTransientCase> {};

// The fault: --transient -1 printed the largest double's 309 digits as the
// end of the range.
TEST_P(CliTransientText, ThatIsNoStepCountIsQuotedNotAnsweredWithThe309DigitsOfTheLargestDouble) {
    const TTransientCase& row = GetParam();
    const TCliOutcome outcome =
        RunCli({"--separator", ".", "--steps", "2000", "--lyapunov", "--transient", row.transient});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "vitrell-cli: --transient: '" + row.transient +
                               "' is not a number of steps from 0 to 2147483647\n");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliTransientText,
    testing::Values(TTransientCase{"minus_one", "-1"}, TTransientCase{"minus_zero", "-0"},
                    TTransientCase{"plus_sign", "+5"}, TTransientCase{"leading_blank", " 5"},
                    TTransientCase{"fraction", "1.5"}, TTransientCase{"exponent", "1e3"},
                    TTransientCase{"hexadecimal", "0x10"}, TTransientCase{"word", "abc"},
                    TTransientCase{"empty", ""}, TTransientCase{"beyond_32_bits", "2147483648"},
                    TTransientCase{"beyond_64_bits", "99999999999999999999"}),
    vitrell_test::TRowName{});

// Leading zeros are digits too: 0100 leaves out the steps 100 does.
TEST(CliTransientText, DigitsAreTheStepsLeftOut) {
    const TScratchDir dir;
    const auto section = [&](const std::string& transient) {
        const std::string file = (dir.Path() / ("section_" + transient + ".csv")).string();
        const TCliOutcome outcome = RunCli(
            {"--separator", ".", "--steps", "3000", "--section", file, "--transient", transient});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return ReadFile(file);
    };
    const std::string hundred = section("100");
    EXPECT_EQ(section("0100"), hundred);
    EXPECT_NE(section("2000"), hundred);
    EXPECT_EQ(section("0").substr(0, 11), "step,t,x,y\n");
}

struct TFullDiskCase {
    std::string name;
    std::vector<std::string> args;  // the file's option and /dev/full last
};

class CliChaosCsvOnAFullDisk : public testing::TestWithParam<TFullDiskCase> {};

// The fault: --lyapunov-trace /dev/full said "cannot write /dev/full" and no
// more. Each file holds more than a stdio buffer, so the write itself fails,
// not only the flush at the close.
TEST_P(CliChaosCsvOnAFullDisk, NamesTheSystemsReason) {
    const TFullDiskCase& row = GetParam();
    std::vector<std::string> args = {"--separator", ".", "--steps", "100000"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const TCliOutcome outcome = RunCli(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "vitrell-cli: cannot write /dev/full: No space left on device\n");
    EXPECT_EQ(outcome.out.find("lambda1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Rows, CliChaosCsvOnAFullDisk,
                         testing::Values(TFullDiskCase{"lyapunov_trace",
                                                       {"--lyapunov", "--lyapunov-trace",
                                                        "/dev/full"}},
                                         TFullDiskCase{"section", {"--section", "/dev/full"}},
                                         TFullDiskCase{"maxima", {"--maxima", "/dev/full"}}),
                         vitrell_test::TRowName{});

}  // namespace
