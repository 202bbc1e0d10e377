// A sweep's value run in constant memory, alone or in lockstep with its
// neighbours, gives the line and the maxima of the window's run of the same
// value, read from its whole arrays: over runs that end in the first batch,
// on a batch's border and past it, and over runs that fail in a text, in a
// step, in a plot's scale and on a plot's point, in each plot; with the
// fingerprint after z and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/fingerprint.h"
#include "cli/shortest_text.h"
#include "cli/sweep/sweep_run.h"
#include "present/listing/failure_text.h"
#include "present/listing/null_listing.h"
#include "present/plots/row_rasters.h"
#include "present/raster/blind_surface.h"
#include "tests/support/default_texts.h"

namespace {

struct TStreamCase {
    const char* name;
    TRunTexts texts;
    const char* swept;  // the swept parameter and its value's text
    const char* value;
    const char* failure;  // the line's failure; "" for a run that ends well
};

TRunTexts Texts(const char* steps, const char* q, const char* r, const char* b, const char* h,
                const char* x0, const char* y0, const char* z0) {
    return TRunTexts{steps, q, r, b, h, x0, y0, z0};
}

const TRunTexts kLorenz =
    Texts("3000", "10", "28", "2.6666666666666665", "0.007", "0.1", "0.1", "0.1");

// The streamed run hands its samples on 4096 at a time, sample 0 in the first.
const TStreamCase kStreamCases[] = {
    {"lorenz_in_one_batch", kLorenz, "r", "28", ""},
    {"count_below_zero_makes_one_step", kLorenz, "steps", "-5", ""},
    {"count_zero_makes_one_step", kLorenz, "steps", "0", ""},
    {"first_batch_full", kLorenz, "steps", "4095", ""},
    {"one_sample_past_the_first_batch", kLorenz, "steps", "4096", ""},
    {"many_batches", kLorenz, "steps", "30000", ""},
    {"bad_text", kLorenz, "x0", "0.1x", "'0.1x' is not a valid floating point value."},
    {"step_overflows", kLorenz, "h", "0.3", "Floating point overflow."},
    {"zero_determinant", kLorenz, "h", "-1", "Floating point division by zero."},
    {"zero_step_fails_the_time_scale", kLorenz, "h", "0", "Floating point division by zero."},
    {"x_zero_throughout_fails_plot_2_scale", Texts("3", "0", "0", "2.6", "0.007", "0", "1", "1"),
     "steps", "3", "Floating point division by zero."},
    {"plot_1_point_beyond_64_bits", Texts("10", "0", "-5", "1e5", "0.007", "-1e-20", "-1", "-2e20"),
     "steps", "10", "Invalid floating point operation."},
    {"plot_2_point_beyond_64_bits", Texts("1", "10", "0", "-1", "1e10", "-1e-20", "-1e20", "-2e20"),
     "steps", "1", "Invalid floating point operation."},
    {"plot_3_point_beyond_64_bits", Texts("1", "0", "28", "1e5", "1e20", "1e20", "-1", "-1e-20"),
     "steps", "1", "Invalid floating point operation."},
};

struct TArraysResult {
    std::string line;
    std::vector<double> maxima;
};

// The window's run with every sample kept, its line (with the fingerprint
// when fingerprint) and its maxima read from the arrays afterwards.
TArraysResult RunWithTheArrays(const TRunTexts& texts, const char* value, bool fingerprint) {
    TArraysResult result{std::string(value) + "\t", {}};
    const TFixedSeparator separator(".");
    try {
        TNullListing listing;
        const TRowSurfaces<TBlindSurface> blind;
        RunCalculation(
            texts, [] { return false; }, separator, listing, blind.Surfaces(),
            HandingSamplesTo([&](const TRunResult& run) {
                const TSample* const X1 = run.X1;
                const TSample* const X2 = run.X2;
                const TSample* const X3 = run.X3;
                const std::int32_t last = run.lastStep;
                result.line += ShortestText(X1[last].x, ".") + "\t" +
                               ShortestText(X2[last].x, ".") + "\t" + ShortestText(X3[last].x, ".");
                if (fingerprint)
                    result.line += "\t" + SamplesFingerprint(X1, X2, X3, last);
                for (std::int32_t k = std::max(last / 2, 1); k < last; ++k) {
                    if (X3[k].x > X3[k - 1].x && X3[k].x >= X3[k + 1].x)
                        result.maxima.push_back(X3[k].x);
                }
            }));
    } catch (...) {
        result.line = std::string(value) + "\t" + FailureText(CurrentFailureMessage());
    }
    std::sort(result.maxima.begin(), result.maxima.end());
    result.maxima.erase(std::unique(result.maxima.begin(), result.maxima.end()),
                        result.maxima.end());
    return result;
}

class SweepValueStreamed : public testing::TestWithParam<TStreamCase> {};

TEST_P(SweepValueStreamed, GivesTheLineAndMaximaOfTheRunsArrays) {
    const TStreamCase& row = GetParam();
    const TRunTexts texts = WithSweptText(row.texts, row.swept, row.value);
    for (const bool fingerprint : {false, true}) {
        SCOPED_TRACE(fingerprint ? "with the fingerprint" : "without the fingerprint");
        const TArraysResult want = RunWithTheArrays(texts, row.value, fingerprint);
        TKeptArrays kept;
        const TSweepResult got = RunSweepValue(row.texts, row.swept, TSweepValue{0, row.value},
                                               TFixedSeparator("."), true, fingerprint, kept);
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.maxima, want.maxima);
        EXPECT_EQ(got.failed, *row.failure != '\0');
        if (*row.failure != '\0') {
            EXPECT_EQ(got.line, std::string(row.value) + "\t" + row.failure);
        } else {
            EXPECT_EQ(std::count(got.line.begin(), got.line.end(), '\t'), fingerprint ? 4 : 3);
        }
        // The lines of longer runs hold maxima.
        if (std::string(row.name) == "many_batches") {
            EXPECT_GT(got.maxima.size(), 10U);
        }
    }
}

// With lambda1 a value runs whole, its arrays kept for the measure, and
// with no surfaces: its failures are still the window's, its line the
// streamed one's with lambda1 after it.
TEST_P(SweepValueStreamed, WithLambda1FailsAsTheWindowsRunAndEndsInIt) {
    const TStreamCase& row = GetParam();
    const TRunTexts texts = WithSweptText(row.texts, row.swept, row.value);
    for (const bool fingerprint : {false, true}) {
        SCOPED_TRACE(fingerprint ? "with the fingerprint" : "without the fingerprint");
        const TArraysResult want = RunWithTheArrays(texts, row.value, fingerprint);
        TKeptArrays kept;
        TChaosOptions chaos;
        chaos.lyapunov = true;
        const TSweepResult got =
            RunSweepValue(row.texts, row.swept, TSweepValue{0, row.value}, TFixedSeparator("."),
                          true, fingerprint, kept, &chaos);
        EXPECT_EQ(got.failed, *row.failure != '\0');
        EXPECT_EQ(got.maxima, want.maxima);
        if (got.failed) {
            EXPECT_EQ(got.line, want.line);
        } else {
            ASSERT_TRUE(got.lambda1.has_value());
            EXPECT_EQ(got.line, want.line + "\t" + ShortestText(*got.lambda1, "."));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepValueStreamed, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<TStreamCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

// Neighbouring values stepped together in one thread, two or three at a
// time: runs of other lengths (so the lanes' batches end apart), and runs
// failing at different steps, in a text, in a scale and on a point, each
// beside runs that go on.
struct TTogetherCase {
    const char* name;
    TRunTexts texts;
    const char* swept;
    std::vector<std::string> values;
};

const TTogetherCase kTogetherCases[] = {
    {"lengths_across_batch_borders",
     kLorenz,
     "steps",
     {"-5", "4095", "4096", "30000", "3", "9000"}},
    {"failures_at_different_steps",
     kLorenz,
     "h",
     {"0.007", "0.05", "-0.007", "0.3", "-1", "0", "0.0071", "0.1x"}},
    {"plot_failures_beside_runs_that_end_well",
     Texts("10", "0", "-5", "1e5", "0.007", "-1e-20", "-1", "-2e20"),
     "x0",
     {"-1e-20", "1", "0", "-1e-20", "2"}},
};

class SweepValuesTogether : public testing::TestWithParam<TTogetherCase> {};

TEST_P(SweepValuesTogether, GiveEachValuesLineAsItsArraysDo) {
    const TTogetherCase& row = GetParam();
    std::vector<TSweepValue> values;
    for (const std::string& text : row.values)
        values.push_back(TSweepValue{static_cast<std::int64_t>(values.size()), text});
    for (const bool fingerprint : {false, true}) {
        for (const std::size_t group : {std::size_t{2}, std::size_t{3}}) {
            for (std::size_t first = 0; first < values.size(); first += group) {
                const std::size_t n = std::min(group, values.size() - first);
                const std::vector<TSweepResult> got =
                    RunSweepValues(row.texts, row.swept, std::span(values).subspan(first, n),
                                   TFixedSeparator("."), true, fingerprint);
                ASSERT_EQ(got.size(), n);
                for (std::size_t i = 0; i < n; ++i) {
                    const TSweepValue& value = values[first + i];
                    SCOPED_TRACE(value.text + " in a group of " + std::to_string(group) +
                                 (fingerprint ? ", with the fingerprint" : ""));
                    const TArraysResult want =
                        RunWithTheArrays(WithSweptText(row.texts, row.swept, value.text),
                                         value.text.c_str(), fingerprint);
                    EXPECT_EQ(got[i].line, want.line);
                    EXPECT_EQ(got[i].maxima, want.maxima);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepValuesTogether, testing::ValuesIn(kTogetherCases),
                         [](const testing::TestParamInfo<TTogetherCase>& rowInfo) {
                             return std::string(rowInfo.param.name);
                         });

}  // namespace
