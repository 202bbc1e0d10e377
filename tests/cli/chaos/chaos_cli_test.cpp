// The chaos options through CliMain: the spectrum's lines after an unchanged
// listing, CSV files that read back to the measures' exact bits, the sweep's
// lambda1 equal to the single run's, and the refusals: usage errors before
// any run, a run's own failure with no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/lyapunov.h"
#include "core/measure_span.h"
#include "core/poincare_section.h"
#include "core/step_scheme.h"
#include "core/z_maxima.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;

// Point separator and the window's start values, h = 0.007 unless given.
std::vector<std::string> With(std::vector<std::string> more) {
    // The start texts are written with a comma elsewhere, so under the point separator the start
    // values are spelled out again here. The factors q, r and b are left to the command's
    // defaults, which TDefaultRun must match for the exact comparisons below.
    std::vector<std::string> args = {"--separator", ".",   "--x0", "0.1",
                                     "--y0",        "0.1", "--z0", "0.1"};
    // Only the separate word "--h" counts as given. The default goes into this function's own copy
    // of more, so a table row passed in stays as it was.
    if (std::find(more.begin(), more.end(), "--h") == more.end())
        more.insert(more.end(), {"--h", "0.007"});
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A final line break adds no empty line: "a\nb\n" gives two lines. The tests count on this when
// they find lambda1 at size() - 4.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An empty field after the last separator is lost, while those before it are kept: "1,2,," gives
// "1", "2" and one empty field. A row that ends in empty columns is therefore shorter than its
// header.
std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);)
        fields.push_back(field);
    return fields;
}

// from_chars takes a point in whatever locale and rounds to the nearest double, so callers may
// compare with exact equality. The whole text must be a number: "0,5" stops at the comma and fails
// the second check. Both checks let the test go on, with 0.0 if nothing could be read.
double Read(const std::string& text) {
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    return v;
}

// The default run of the window at steps, made in the test by the scheme.
struct TDefaultRun {
    // Samples 0 to steps need steps + 1 elements; the arrays hold one more. Unlike a run made from
    // texts, this one does not raise a count below 1 to one step.
    explicit TDefaultRun(std::int32_t steps)
        : params{10.0, 28.0, 3.0, 0.007, steps, 0.1, 0.1, 0.1},
          X1(static_cast<std::size_t>(steps) + 2),
          X2(X1.size()),
          X3(X1.size()) {
        // The order is that of a streamed run: sample 0, then the determinant, then the factors
        // formed from it, then steps 1 to steps. The factors read state.det, so it must be set
        // before they are made.
        TSchemeState state{};
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        AdvanceSteps(1, steps, MakeStepFactors(params, state.det), state, X1.data(), X2.data(),
                     X3.data());
    }
    TRunParams params;
    // Members are initialised in the order declared, and X2 and X3 take their size from X1, so X1
    // must stay first.
    std::vector<TSample> X1, X2, X3;
};

TEST(ChaosCli, SpectrumFollowsTheUnchangedListing) {
    const TCliOutcome plain = RunCli(With({"--steps", "20000"}));
    const TCliOutcome measured = RunCli(With({"--steps", "20000", "--lyapunov"}));
    ASSERT_EQ(measured.status, 0) << measured.err;
    EXPECT_EQ(measured.err, "");
    // If the measured output is the shorter one, this stops the test before the substr below would
    // throw for a start beyond the end.
    ASSERT_EQ(measured.out.substr(0, plain.out.size()), plain.out);
    const std::vector<std::string> added = Lines(measured.out.substr(plain.out.size()));
    ASSERT_EQ(added.size(), 4U);
    const char* names[] = {"lambda1", "lambda2", "lambda3", "dimension"};
    TLyapunovExponents lambda{};
    // The first three passes fill lambda, and the fourth computes the dimension from those values,
    // so the order of the lines matters. Equality can be exact because the printed exponents read
    // back to the same doubles.
    for (int i = 0; i < 4; ++i) {
        const std::vector<std::string> fields = Fields(added[i], '\t');
        ASSERT_EQ(fields.size(), 2U) << added[i];
        EXPECT_EQ(fields[0], names[i]);
        if (i < 3)
            lambda[i] = Read(fields[1]);
        else
            EXPECT_EQ(Read(fields[1]), KaplanYorkeDimension(lambda));
    }
    // The very numbers of the samples measured in the test.
    const TDefaultRun run(20000);
    // The command was given no --transient, so its default for 20000 steps has to come to the 2000
    // written here for the spectra to be equal.
    const TLyapunovSpectrum want =
        MeasureLyapunov(run.params, run.X1.data(), run.X2.data(), run.X3.data(), 20000, 2000);
    EXPECT_EQ(lambda, want.lambda);
}

TEST(ChaosCli, SpectrumWritesTheRunsSeparator) {
    // With would set the point separator, so the arguments are given directly and the start values
    // are the command's own.
    const TCliOutcome comma =
        RunCli({"--steps", "3000", "--lyapunov", "--transient", "500", "--separator", ","});
    ASSERT_EQ(comma.status, 0) << comma.err;
    const std::vector<std::string> lines = Lines(comma.out);
    ASSERT_GE(lines.size(), 4U);
    const std::string line = lines[lines.size() - 4];
    // "lambda1", the tab and the leading 0 make nine characters, so index 9 is the separator. This
    // holds only while the exponent lies from 0 up to 1.
    EXPECT_EQ(line.substr(0, 9), "lambda1\t0") << line;
    EXPECT_EQ(line[9], ',') << line;
}

// Reads step,t,a,b CSV rows, checking the header.
std::vector<std::vector<std::string>> CsvRows(const std::string& text, const std::string& header) {
    // The header is the caller's, so rows may have more than four columns. Empty text returns no
    // rows before lines[0] is touched, and the caller's check of the row count then fails.
    const std::vector<std::string> lines = Lines(text);
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return {};
    EXPECT_EQ(lines[0], header);
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(Fields(lines[i], ','));
    return rows;
}

TEST(ChaosCli, SectionAndMaximaReadBackToTheMeasuresBits) {
    const TScratchDir dir;
    const auto section = (dir.Path() / "section.csv").string();
    const auto maxima = (dir.Path() / "maxima.csv").string();
    const auto trace = (dir.Path() / "trace.csv").string();
    const TCliOutcome outcome = RunCli(With({"--steps", "30000", "--section", section, "--maxima",
                                             maxima, "--lyapunov", "--lyapunov-trace", trace}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    const TDefaultRun run(30000);
    const std::int32_t first = FirstMeasuredSample(DefaultTransient(30000));
    // No option sets the 27.0, so the command's own choice for this run must be the same for the
    // points to agree.
    const std::vector<TSectionPoint> points =
        PoincareSection(run.X1.data(), run.X2.data(), run.X3.data(), first, 30000, 27.0);
    const auto sectionRows = CsvRows(ReadFile(section), "step,t,x,y");
    ASSERT_EQ(sectionRows.size(), points.size());
    // Without a floor on the count, two empty sections would agree and the loop would check
    // nothing.
    ASSERT_GT(points.size(), 50U);
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(sectionRows[i].size(), 4U);
        EXPECT_EQ(sectionRows[i][0], std::to_string(points[i].step));
        EXPECT_EQ(Read(sectionRows[i][1]), points[i].t);
        EXPECT_EQ(Read(sectionRows[i][2]), points[i].x);
        EXPECT_EQ(Read(sectionRows[i][3]), points[i].y);
    }

    const std::vector<TZMaximum> peaks = ZMaxima(run.X3.data(), first, 30000);
    const auto maximaRows = CsvRows(ReadFile(maxima), "step,t,z,next");
    // Each row names the maximum after it, so the last one gets no row and peaks[i + 1] stays in
    // range. Adding 1 on the left avoids an unsigned wrap if there are no peaks.
    ASSERT_EQ(maximaRows.size() + 1, peaks.size());
    for (std::size_t i = 0; i < maximaRows.size(); ++i) {
        ASSERT_EQ(maximaRows[i].size(), 4U);
        EXPECT_EQ(maximaRows[i][0], std::to_string(peaks[i].step));
        EXPECT_EQ(Read(maximaRows[i][1]), peaks[i].t);
        EXPECT_EQ(Read(maximaRows[i][2]), peaks[i].z);
        EXPECT_EQ(Read(maximaRows[i][3]), peaks[i + 1].z);
    }

    // The running estimates end at the printed spectrum. Their band is empty
    // while three estimates give too few batches, and narrows as the time
    // measured grows, about as one over its square root.
    const auto traceRows =
        CsvRows(ReadFile(trace), "step,t,lambda1,lambda2,lambda3,band1,band2,band3");
    ASSERT_EQ(traceRows.size(), 1000U);
    EXPECT_TRUE(Lines(ReadFile(trace))[3].ends_with(",,,"));
    // Row 99 is the hundredth of 1000 estimates. With ten times the time measured, a band
    // shrinking as one over the square root falls to about 0.32 of its width, so the bound of one
    // half leaves room for scatter.
    ASSERT_EQ(traceRows[99].size(), 8U);
    ASSERT_EQ(traceRows.back().size(), 8U);
    for (int i = 5; i < 8; ++i) {
        EXPECT_GT(Read(traceRows.back()[i]), 0.0);
        EXPECT_LT(Read(traceRows.back()[i]), Read(traceRows[99][i]) / 2.0);
    }
    EXPECT_EQ(traceRows.back()[0], "30000");
    EXPECT_EQ(Read(traceRows.back()[1]), run.X1[30000].t);
    const std::vector<std::string> lines = Lines(outcome.out);
    // Texts are compared here, not values, so the trace and the listing must also write the number
    // alike.
    EXPECT_EQ(lines[lines.size() - 4], "lambda1\t" + traceRows.back()[2]);
}

struct TRefusalCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Null where only the status matters and the wording is left open.
    const char* err;
    bool listed;  // whether the run's listing reached standard output
};

// A transient must be shorter than the run: 1000 of 1000 is refused, and so is 1 with a count of
// 0, which makes one step. Status 2 marks options refused before any run, 1 a run that failed.
const TRefusalCase kRefusalCases[] = {
    {"transient_of_whole_run",
     {"--steps", "1000", "--lyapunov", "--transient", "1000"},
     2,
     "vitrell-cli: --transient: the transient of 1000 steps leaves none of the run's 1000 "
     "steps to measure\n",
     false},
    {"transient_beyond_one_step",
     {"--steps", "0", "--section", "unused.csv", "--transient", "1"},
     2,
     "vitrell-cli: --transient: the transient of 1 steps leaves none of the run's 1 steps to "
     "measure\n",
     false},
    // The window's run of h = 0 fails before any exponent could be measured.
    {"step_of_zero_fails_as_the_run_does",
     {"--h", "0", "--steps", "100", "--lyapunov"},
     1,
     "Floating point division by zero.\n",
     true},
    // The run fails at step 17 as it does without the option.
    {"overflowing_run",
     {"--h", "0.05", "--steps", "100", "--lyapunov", "--maxima", "unused.csv"},
     1,
     "Floating point overflow.\n",
     false},
    {"trace_without_spectrum", {"--lyapunov-trace", "unused.csv"}, 2, nullptr, false},
    {"transient_without_measure", {"--transient", "10"}, 2, nullptr, false},
    {"section_in_a_sweep", {"--sweep", "r=20:21:1", "--section", "unused.csv"}, 2, nullptr, false},
    {"spectrum_beside_csv_on_standard_output",
     {"--trajectory", "-", "--lyapunov"},
     2,
     "vitrell-cli: --trajectory - and --lyapunov cannot both use standard output\n",
     false},
    {"negative_transient", {"--lyapunov", "--transient", "-5"}, 2, nullptr, false},
};

TEST(ChaosCli, Refusals) {
    for (const TRefusalCase& row : kRefusalCases) {
        SCOPED_TRACE(row.name);
        const TScratchDir dir;
        std::vector<std::string> args = row.args;
        for (std::string& arg : args) {
            // The placeholder becomes a path in the row's own fresh directory, so a file left
            // behind would show up in dir.Names() below.
            if (arg == "unused.csv")
                arg = (dir.Path() / arg).string();
        }
        const TCliOutcome outcome = RunCli(With(args));
        EXPECT_EQ(outcome.status, row.status);
        if (row.err != nullptr) {
            EXPECT_EQ(outcome.err, row.err);
        }
        EXPECT_EQ(outcome.out.empty(), !row.listed) << outcome.out.substr(0, 200);
        // No file is left, not even a temporary one.
        EXPECT_TRUE(dir.Names().empty());
    }
}

TEST(ChaosCli, FailedRunKeepsTheFormerFiles) {
    const TScratchDir dir;
    const auto section = (dir.Path() / "section.csv").string();
    ASSERT_EQ(RunCli(With({"--steps", "5000", "--section", section})).status, 0);
    const std::string before = ReadFile(section);
    // The former file is the target again, and h = 0.05 makes the run overflow. The next check
    // wants the same message as without --section.
    const TCliOutcome failed = RunCli(With({"--h", "0.05", "--section", section}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, RunCli(With({"--h", "0.05"})).err);
    EXPECT_EQ(ReadFile(section), before);
    // The exact list shows both that the old file is still there and that no temporary one lies
    // beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"section.csv"});
}

TEST(ChaosCli, SweepLinesEndInTheSingleRunsLambda1) {
    // Three values on two jobs step two at a time in lockstep; lambda1 ends
    // the line with the fingerprint before it and without.
    for (const bool fingerprint : {false, true}) {
        SCOPED_TRACE(fingerprint ? "with --fingerprint" : "without --fingerprint");
        // The range 24:28:2 includes its end, giving 24, 26 and 28, hence three lines.
        std::vector<std::string> args = {"--steps",    "4000",   "--sweep", "r=24:28:2",
                                         "--lyapunov", "--jobs", "2"};
        if (fingerprint)
            args.emplace_back("--fingerprint");
        const TCliOutcome swept = RunCli(With(args));
        ASSERT_EQ(swept.status, 0) << swept.err;
        const std::vector<std::string> lines = Lines(swept.out);
        ASSERT_EQ(lines.size(), 3U);
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            const std::vector<std::string> fields = Fields(line, '\t');
            ASSERT_EQ(fields.size(), fingerprint ? 6U : 5U);
            // The value of r is taken from the line itself, so the check does not depend on the
            // order in which the two jobs finish.
            const TCliOutcome single =
                RunCli(With({"--steps", "4000", "--r", fields[0], "--lyapunov"}));
            const std::vector<std::string> singleLines = Lines(single.out);
            ASSERT_GE(singleLines.size(), 4U);
            EXPECT_EQ(singleLines[singleLines.size() - 4], "lambda1\t" + fields.back());
        }
    }
}

TEST(ChaosCli, SweepRefusesATransientLongerThanItsRuns) {
    const TCliOutcome outcome = RunCli(
        With({"--steps", "100", "--sweep", "r=24:28:2", "--lyapunov", "--transient", "100"}));
    EXPECT_EQ(outcome.status, 2);
    // The refusal comes before the first value is run, so not even one line of the sweep is
    // written.
    EXPECT_EQ(outcome.out, "");
}

}  // namespace
