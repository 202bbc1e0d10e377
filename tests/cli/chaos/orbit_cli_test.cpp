// --orbit and --extrapolate through CliMain: the lines in their order, each
// value the shortest text that reads back, the orbit's own lines equal to the
// core's orbit, the levels before the extrapolation, and the refusals: words
// that name no orbit (usage, 2), parameters without one (1), options that do
// not go with a measure making its own runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "cli/shortest_text.h"
#include "core/periodic_orbit.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;

// The classic parameters and a start, each unless more gives its own.
std::vector<std::string> Classic(const std::vector<std::string>& more) {
    // One flat list of option and value pairs, so its length must stay even: the loop below steps
    // by two and reads defaults[i + 1].
    const std::vector<std::string> defaults = {
        "--separator",        ".",    "--q", "10",   "--r", "28",   "--b",
        "2.6666666666666667", "--x0", "0.1", "--y0", "0.1", "--z0", "0.1"};
    std::vector<std::string> args;
    for (std::size_t i = 0; i < defaults.size(); i += 2) {
        // The search compares whole elements, so a test must give an option and its value apart,
        // as "--r", "10". That pair in more drops "--r", "28" from the defaults. The form "--r=10"
        // would match nothing here, and --r would be passed twice.
        if (std::find(more.begin(), more.end(), defaults[i]) == more.end())
            args.insert(args.end(), {defaults[i], defaults[i + 1]});
    }
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A newline at the end of the text adds no empty last line, so size() is the number of lines
// printed, and the tests check it before they index.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An empty line gives no fields at all and a tab at the end adds none, so a caller that indexes
// the result relies on the line having that many.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Every value is the shortest text of the double it reads back to.
double ReadBack(const std::string& text) {
    // Text that from_chars cannot read leaves this 0.0, and text it reads only in part, as "1.5x",
    // gives the part's value. Either way the comparison with the shortest text below fails.
    // from_chars takes "." under every locale, which suits the "--separator ." that Classic adds.
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    // EXPECT, since gtest's ASSERT macros return without a value and do not compile in a function
    // that returns a double.
    EXPECT_EQ(ShortestText(v, "."), text);
    return v;
}

TEST(OrbitCli, PrintsTheCoresOrbitLineByLine) {
    const TCliOutcome outcome = RunCli(Classic({"--h", "0.001", "--orbit", "LLR"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The parameters and the start repeat those of Classic, with the --h given above. A change to
    // the defaults there must be made here too, or the two orbits differ.
    const TPeriodicOrbit orbit =
        FindPeriodicOrbit({10.0, 28.0, 2.6666666666666667, 0.001}, "LLR", {0.1, 0.1, 0.1});
    const std::vector<std::string> lines = Lines(outcome.out);
    // In the order the lines must be printed. Only z is a constant here; the other six values come
    // from the core's orbit.
    const std::vector<std::pair<std::string, double>> expected = {
        {"period", orbit.period},
        {"x", orbit.x},
        {"y", orbit.y},
        {"z", 27.0},
        {"multiplier1", orbit.multiplier[0]},
        {"multiplier2", orbit.multiplier[1]},
        {"closure", orbit.closure}};
    // Fatal, because the loop runs over lines and would index beyond expected if there were more
    // of them.
    ASSERT_EQ(lines.size(), expected.size()) << outcome.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Fields(lines[i]);
        ASSERT_EQ(fields.size(), 2U) << lines[i];
        EXPECT_EQ(fields[0], expected[i].first);
        // Exact equality is meant: the shortest text that reads back loses no bit of the double.
        EXPECT_EQ(ReadBack(fields[1]), expected[i].second);
    }
    EXPECT_LE(orbit.closure, 1e-12);
}

// Four levels, each headed by its step, then the extrapolation under a line
// of its own, each with an error; the orbit's levels are the orbits at those
// steps.
TEST(OrbitCli, ExtrapolatesTheOrbitFromFourLevels) {
    const TCliOutcome outcome =
        RunCli(Classic({"--h", "0.0005", "--orbit", "LR", "--extrapolate"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.out);
    // Each level is its step and the seven lines of an orbit, 8 in all; after the 32 lines of four
    // levels come "h -> 0" and four extrapolated values, 37 together.
    ASSERT_EQ(lines.size(), 4U * 8U + 1U + 4U) << outcome.out;
    // Each step is half the one before. The texts are the shortest forms: 5e-04 is shorter than
    // 0.0005, while 0.00025 ties with 2.5e-04 and keeps the plain form.
    const char* steps[] = {"5e-04", "0.00025", "0.000125", "6.25e-05"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[8 * i], std::string("h\t") + steps[i]);
        const TPeriodicOrbit orbit = FindPeriodicOrbit(
            {10.0, 28.0, 2.6666666666666667, ReadBack(steps[i])}, "LR", {0.1, 0.1, 0.1});
        EXPECT_NEAR(ReadBack(Fields(lines[8 * i + 1])[1]), orbit.period, 1e-12);
    }
    EXPECT_EQ(lines[32], "h -> 0");
    // z, multiplier2 and closure are printed for each level but have no extrapolated line.
    const char* names[] = {"period", "x", "y", "multiplier1"};
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string> fields = Fields(lines[33 + i]);
        ASSERT_EQ(fields.size(), 3U);
        EXPECT_EQ(fields[0], names[i]);
        EXPECT_GT(ReadBack(fields[2]), 0.0);
    }
    const std::vector<std::string> period = Fields(lines[33]);
    // The printed error is itself the tolerance, so this fails if the program claims more accuracy
    // than it has.
    EXPECT_NEAR(ReadBack(period[1]), 1.5586522107162, ReadBack(period[2]));
}

TEST(OrbitCli, ExtrapolatesTheSpectrum) {
    const TCliOutcome outcome =
        RunCli(Classic({"--h", "0.004", "--steps", "25000", "--lyapunov", "--extrapolate"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.out);
    // A level is its step and three exponents, 4 lines, so the heads stand at 0, 4, 8 and 12. The
    // last is at 0.004 / 8 = 0.0005, printed as 5e-04.
    ASSERT_EQ(lines.size(), 4U * 4U + 1U + 3U) << outcome.out;
    EXPECT_EQ(lines[0], "h\t0.004");
    EXPECT_EQ(lines[12], "h\t5e-04");
    EXPECT_EQ(lines[16], "h -> 0");
    double sum = 0.0, error = 0.0;
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::string> fields = Fields(lines[17 + i]);
        ASSERT_EQ(fields.size(), 3U);
        EXPECT_EQ(fields[0], "lambda" + std::to_string(i + 1));
        sum += ReadBack(fields[1]);
        error += ReadBack(fields[2]);
    }
    // The Lyapunov exponents of the Lorenz equations add up to the flow's constant divergence,
    // -(10 + 1 + b), here about -13.67. The three printed errors together bound how far the sum
    // may be off.
    EXPECT_NEAR(sum, -(10.0 + 1.0 + 2.6666666666666667), error);
}

// args holds only what differs from the classic parameters, as Refuses passes it through Classic;
// err is the whole of standard error, not a part of it.
struct TRefusal {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;
};

// Status 2 goes with a message that begins "vitrell-cli: ", status 1 with one that begins at the
// option itself. In the row on steps, 300000000 fits a 32-bit count, but the last level needs 8
// times as many, 2400000000, which is above 2147483647.
const TRefusal kRefusals[] = {
    {"letters_beyond_l_and_r",
     {"--orbit", "LRQ"},
     2,
     "vitrell-cli: --orbit: the word is 1 to 24 letters L and R, as LR or LLRR, not \"LRQ\"\n"},
    {"repeated_word",
     {"--orbit", "RLRL"},
     2,
     "vitrell-cli: --orbit: RLRL is RL repeated: ask for RL\n"},
    {"extrapolate_alone",
     {"--extrapolate"},
     2,
     "vitrell-cli: --extrapolate needs --lyapunov or --orbit\n"},
    {"orbit_with_lyapunov",
     {"--orbit", "LR", "--lyapunov"},
     2,
     "vitrell-cli: --orbit and --lyapunov do not go together: one measure at a time\n"},
    {"orbit_with_plots",
     {"--orbit", "LR", "--plots", "p"},
     2,
     "vitrell-cli: --plots is for the run, which --orbit makes in its own way\n"},
    {"extrapolate_with_trace",
     {"--lyapunov", "--extrapolate", "--lyapunov-trace", "t.csv"},
     2,
     "vitrell-cli: --lyapunov-trace is for the run, which --extrapolate makes in its own way\n"},
    {"steps_beyond_the_count_at_h_8",
     {"--steps", "300000000", "--lyapunov", "--extrapolate"},
     2,
     "vitrell-cli: --extrapolate: the steps at h/8 are beyond 2147483647\n"},
    {"no_orbit_at_stable_fixed_points",
     {"--r", "10", "--h", "0.001", "--orbit", "LR"},
     1,
     "--orbit LR: no loops spell LR along the trajectory from the start: no orbit to start "
     "from.\n"},
    {"loops_onto_a_fixed_point",
     {"--h", "0.001", "--orbit", "R"},
     1,
     "--orbit R: no orbit of R: the loops close onto a fixed point.\n"},
};

// Standard output must stay empty in every row, also where the refusal comes only from the search
// for an orbit. The checks do not stop the loop, so one run shows all rows that fail, each under
// its name.
TEST(OrbitCli, Refuses) {
    for (const TRefusal& row : kRefusals) {
        SCOPED_TRACE(row.name);
        const TCliOutcome outcome = RunCli(Classic(row.args));
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
