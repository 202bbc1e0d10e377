// The calculation run as the window drives it: the order of its steps, what
// each step count lists, and what a failure at each step leaves behind.
#include "run/run_calculation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/extremes.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "present/listing/listing_blocks.h"
#include "present/plots/row_rasters.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::DefaultTexts;
using vitrell_test::TCountingQuery;
using vitrell_test::TRecordingListing;
using vitrell_test::TRunTarget;

// The count stays text, so that rows such as "-5" or "1e19" pass through the run's own conversion
// instead of being turned into a number here.
TRunTexts WithSteps(const char* steps) {
    TRunTexts texts = DefaultTexts();
    texts.steps = steps;
    return texts;
}

// Copies count lines beginning at from. A listing too short for that gives an empty vector, so the
// comparison fails and prints the difference instead of reading past the end.
std::vector<std::string> Slice(const std::vector<std::string>& lines, std::size_t from,
                               std::size_t count) {
    if (from + count > lines.size())
        return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(from),
            lines.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Listing and surfaces write to one shared log, which is what makes their order relative to each
// other visible. The three rectangles differ in size, so two surfaces swapped would show as well.
TEST(RunOrder, ClearsAndBlanksBeforeReadingAnything) {
    TRunTarget target;
    TCountingQuery detailed(false);
    target.Run(WithSteps("1"), detailed);
    // ASSERT rather than EXPECT: the lines below index the log, and a shorter one would be read
    // past its end.
    ASSERT_GE(target.log.size(), 4U);
    EXPECT_EQ(target.log[0], "listing.Clear");
    EXPECT_EQ(target.log[1], "surface1.FillRect(0,0,40,30)");
    EXPECT_EQ(target.log[2], "surface2.FillRect(0,0,50,20)");
    EXPECT_EQ(target.log[3], "surface3.FillRect(0,0,24,36)");
}

TEST(RunListing, DefaultRunListsOnlyTheFinalBlock) {
    TRunTarget target;
    TCountingQuery detailed(false);
    target.Run(DefaultTexts(), detailed);
    // 1500 steps of 0.007 give the time 10,5. The block is five lines long, the last of them a
    // single space.
    const std::vector<std::string> want = {
        "X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
        "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "};
    EXPECT_EQ(target.listing.lines, want);
    // One question before the steps, one after each of the 1500, and one more when they are done:
    // 1 + 1500 + 1.
    EXPECT_EQ(detailed.asked, 1502);
}

// The listing's length follows the step count: the final block alone in plain
// mode; in detailed mode the opening block, a block per step, the final block
// and the extremes. The detailed flag is asked lastStep + 2 times; counts below
// 1 make one step.
struct TCountCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    const char* steps;
    // The step the run really ends on, which for counts below 1 is not the count typed.
    std::int32_t lastStep;
    // False where the count, once converted, is below 1: the one step is still made, but no final
    // block is listed for it.
    bool finalBlock;
};

// The wrapped rows go past 32 bits: 4294967295 is 2^32 - 1 and comes out as -1, while 4294967297
// is 2^32 + 1 and comes out as 1. So only the second of them lists a final block.
const TCountCase kCountCases[] = {
    {"zero_makes_one_step", "0", 1, false},
    {"one", "1", 1, true},
    {"two", "2", 2, true},
    {"five", "5", 5, true},
    {"default_1500", "1500", 1500, true},
    {"negative_runs_like_zero", "-5", 1, false},
    {"wrapped_to_negative", "4294967295", 1, false},
    {"wrapped_to_one", "4294967297", 1, true},
};

// Both tests below take the same rows, so each count is run once in plain and once in detailed
// mode.
class RunStepCount : public testing::TestWithParam<TCountCase> {};

TEST_P(RunStepCount, PlainModeListsTheFinalBlockOnly) {
    const TCountCase& row = GetParam();
    TRunTarget target;
    TCountingQuery detailed(false);
    target.Run(WithSteps(row.steps), detailed);
    EXPECT_EQ(detailed.asked, row.lastStep + 2);
    if (row.finalBlock) {
        ASSERT_EQ(target.listing.lines.size(), 5U);
        // rfind with position 0 can match only at the start of the line, so this is a "starts
        // with" test. The step number is checked and the value after it is left open.
        EXPECT_EQ(
            target.listing.lines[0].rfind("X1.x [ " + std::to_string(row.lastStep) + " ]= ", 0),
            0U);
        // The final block writes "X.t" with two spaces before the bracket and a step block with
        // one, so this prefix also tells the two kinds apart.
        EXPECT_EQ(
            target.listing.lines[3].rfind("X.t  [ " + std::to_string(row.lastStep) + " ]= ", 0),
            0U);
    } else {
        // In plain mode a count below 1 leaves nothing at all to list, although one step was made
        // and the flag was asked three times.
        EXPECT_TRUE(target.listing.lines.empty());
    }
}

TEST_P(RunStepCount, DetailedModeListsEveryStep) {
    const TCountCase& row = GetParam();
    TRunTarget target;
    TCountingQuery detailed(true);
    target.Run(WithSteps(row.steps), detailed);
    EXPECT_EQ(detailed.asked, row.lastStep + 2);
    // Opening block 3 lines, 5 for each step, 5 for the final block if there is one, and 8 for the
    // extremes. "2" gives 3 + 10 + 5 + 8 = 26 and "0" gives 3 + 5 + 0 + 8 = 16.
    const std::size_t want =
        3 + 5 * static_cast<std::size_t>(row.lastStep) + (row.finalBlock ? 5 : 0) + 8;
    ASSERT_EQ(target.listing.lines.size(), want);
    // Index of the first line of the last step's block; its time is three lines further down. For
    // two steps that is 3 + 5 = 8, with the time at 11.
    const std::size_t lastBlock = 3 + 5 * static_cast<std::size_t>(row.lastStep - 1);
    EXPECT_EQ(target.listing.lines[lastBlock + 3].rfind(
                  "X.t [ " + std::to_string(row.lastStep) + " ]= ", 0),
              0U);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunStepCount, testing::ValuesIn(kCountCases),
                         vitrell_test::TRowName());

// Two detailed steps: opening block, step 1, step 2, final block of step 2,
// summary. The expected lines come from the blocks fed with the samples of an
// independent pass through the scheme.
TEST(RunListing, TwoDetailedStepsInOrder) {
    const TFixedSeparator comma(",");
    // These have to be the numbers that DefaultTexts spells out, with the count 2 as in the run
    // below; a default changed there must be changed here too.
    TRunParams params{10.0, 28.0, 3.0, 0.007, 2, 0.1, 0.1, 0.1};
    std::vector<TSample> X1(4), X2(4), X3(4);
    TSchemeState state{};
    StartScheme(params, X1.data(), X2.data(), X3.data(), state);
    // The determinant depends on the parameters alone, so it is computed once, before the first
    // step, and kept in the state for both.
    state.det = StepDeterminant(params.q, params.r, params.b, params.h);
    AdvanceStep(1, params, state, X1.data(), X2.data(), X3.data());
    AdvanceStep(2, params, state, X1.data(), X2.data(), X3.data());
    TExtremes extremes{};
    FindExtremes(X1.data(), X2.data(), X3.data(), 2, extremes);

    TRecordingListing want;
    AppendOpeningBlock(want, X1[0], comma);
    AppendStepBlock(want, 1, X1[1], X2[1], X3[1], comma);
    AppendStepBlock(want, 2, X1[2], X2[2], X3[2], comma);
    AppendFinalBlock(want, 2, X1[2], X2[2], X3[2], comma);
    AppendExtremesSummary(want, extremes, comma);

    TRunTarget target;
    TCountingQuery detailed(true);
    target.Run(WithSteps("2"), detailed);
    EXPECT_EQ(target.listing.lines, want.lines);
    EXPECT_EQ(detailed.asked, 4);
    // A few lines checked as plain text, independent of the blocks.
    ASSERT_EQ(target.listing.lines.size(), 26U);
    EXPECT_EQ(Slice(target.listing.lines, 0, 3),
              (std::vector<std::string>{"X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " "}));
    EXPECT_EQ(target.listing.lines[6], "X.t [ 1 ]= 0,007");
    EXPECT_EQ(target.listing.lines[11], "X.t [ 2 ]= 0,014");
    EXPECT_EQ(target.listing.lines[16], "X.t  [ 2 ]= 0,014");
    // X2 and X3 of sample 0 (not y0 and z0) take part in the extremes.
    EXPECT_EQ(target.listing.lines[22], "Min ( X2[i].X )= 0,09993");
    EXPECT_EQ(target.listing.lines[24], "Max( X3[i].X )= 0,10007");
}

// The separator is asked at each conversion, not once per run: here it turns
// from "." to "," after the four integer texts, so "0,007" converts.
TEST(RunConversion, SeparatorIsAskedAtEachConversion) {
    // Calls one to four answer "." and those from the fifth on ",". The count, q, r and b use up
    // the first four, and h is the fifth. A separator read once at the start would stay "." and
    // "0,007" would fail to convert.
    class TTurningSeparator : public TDecimalSeparator {
    public:
        std::string_view Current() const override { return ++asked_ <= 4 ? "." : ","; }

    private:
        // Mutable because Current is const in the interface, yet has to count its calls.
        mutable int asked_ = 0;
    };
    TRunTarget target;
    TCountingQuery detailed(false);
    const TTurningSeparator separator;
    EXPECT_NO_THROW(RunCalculation(WithSteps("3"), detailed.Query(), separator, target.listing,
                                   target.Surfaces()));
    ASSERT_EQ(target.listing.lines.size(), 5U);
    // 3 steps of 0.007. The comma shows that the listing, too, uses the separator as it stands by
    // then.
    EXPECT_EQ(target.listing.lines[3], "X.t  [ 3 ]= 0,021");
}

// One value for each exception type that ExpectFailure tells apart, so that a table row can name
// the type it expects.
enum class TFailure { kConvert, kInvalidOp, kZeroDivide, kOverflow, kOutOfMemory };

// A failure before the first step: which text the user hears about first.
struct TEarlyFailureCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    // Applied to the default texts, so a row holds just what differs from a run that works.
    std::function<void(TRunTexts&)> edit;
    const char* separator;
    TFailure failure;
    const char* message;
};

// Rows with two bad entries pin the order of the work, since the earlier one must be reported: the
// count, then q, r, b and h; b before the arrays are allocated, the allocation before x0, and x0
// before y0.
const TEarlyFailureCase kEarlyFailures[] = {
    {"defaults_under_point_fail_on_step", [](TRunTexts&) {}, ".", TFailure::kConvert,
     "'0,007' is not a valid floating point value"},
    {"count_ten_to_19_before_bad_q",
     [](TRunTexts& t) {
         // A well-formed number, but above the 64-bit integer range, which ends near 9.22e18. So
         // it fails as an invalid operation and not as a bad text, and q is never reached.
         t.steps = "1e19";
         t.q = "x";
     },
     ",", TFailure::kInvalidOp, "Invalid floating point operation"},
    {"count_ten_to_500", [](TRunTexts& t) { t.steps = "1e500"; }, ",", TFailure::kInvalidOp,
     "Invalid floating point operation"},
    {"bad_count_text", [](TRunTexts& t) { t.steps = "15OO"; }, ",", TFailure::kConvert,
     "'15OO' is not a valid floating point value"},
    {"q_beyond_double_before_bad_r",
     [](TRunTexts& t) {
         // Above the largest double, about 1.8e308, so q overflows. The same text as a count is an
         // invalid operation instead, because a count has to become an integer.
         t.q = "1e500";
         t.r = "?";
     },
     ",", TFailure::kOverflow, "Floating point overflow"},
    {"r_before_b",
     [](TRunTexts& t) {
         // The message quotes the text as typed, leading space included.
         t.r = " 28 x";
         t.b = "y";
     },
     ",", TFailure::kConvert, "' 28 x' is not a valid floating point value"},
    {"b_before_h",
     [](TRunTexts& t) {
         t.b = "3,,";
         t.h = "z";
     },
     ",", TFailure::kConvert, "'3,,' is not a valid floating point value"},
    {"bad_b_before_allocation",
     [](TRunTexts& t) {
         // This count alone would run out of memory, so the complaint about b shows that the texts
         // up to b are converted before the arrays are asked for.
         t.steps = "2000000000";
         t.b = "b";
     },
     ",", TFailure::kConvert, "'b' is not a valid floating point value"},
    {"allocation_before_x0",
     [](TRunTexts& t) {
         // The counterpart of the row above: the start values are read only once the arrays exist,
         // so the allocation fails first.
         t.steps = "2000000000";
         t.x0 = "x0";
     },
     ",", TFailure::kOutOfMemory, "Out of memory"},
    {"huge_count_out_of_memory", [](TRunTexts& t) { t.steps = "2000000000"; }, ",",
     TFailure::kOutOfMemory, "Out of memory"},
    {"largest_count_out_of_memory", [](TRunTexts& t) { t.steps = "2147483647"; }, ",",
     TFailure::kOutOfMemory, "Out of memory"},
    {"x0_before_y0",
     [](TRunTexts& t) {
         t.x0 = "";
         t.y0 = "q";
     },
     ",", TFailure::kConvert, "'' is not a valid floating point value"},
    {"bad_y0", [](TRunTexts& t) { t.y0 = "0,1x"; }, ",", TFailure::kConvert,
     "'0,1x' is not a valid floating point value"},
    {"z0_beyond_double", [](TRunTexts& t) { t.z0 = "-1e400"; }, ",", TFailure::kOverflow,
     "Floating point overflow"},
    {"sample_zero_beyond_double",
     [](TRunTexts& t) {
         // Each number fits a double and converts. The overflow comes from computing with them,
         // and still before the detailed flag is first asked.
         t.h = "1e300";
         t.x0 = "1e300";
     },
     ",", TFailure::kOverflow, "Floating point overflow"},
};

// Runs the action and checks both the type and the text of what it throws. EXPECT_THROW needs its
// type at compile time, while here it comes from a table row. An exception of a type not caught
// below passes through to the test framework, which reports it as a failure.
void ExpectFailure(TFailure failure, const std::function<void()>& action, const char* message) {
    try {
        action();
        ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
        // The message is printed along, so that a wrong type also shows what was really thrown.
        EXPECT_EQ(failure, TFailure::kConvert) << e.Message();
        EXPECT_EQ(e.Message(), message);
    } catch (const EInvalidOp& e) {
        EXPECT_EQ(failure, TFailure::kInvalidOp) << e.Message();
        EXPECT_EQ(e.Message(), message);
    } catch (const EZeroDivide& e) {
        EXPECT_EQ(failure, TFailure::kZeroDivide) << e.Message();
        EXPECT_EQ(e.Message(), message);
    } catch (const EOverflow& e) {
        EXPECT_EQ(failure, TFailure::kOverflow) << e.Message();
        EXPECT_EQ(e.Message(), message);
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(failure, TFailure::kOutOfMemory) << e.Message();
        EXPECT_EQ(e.Message(), message);
    }
}

class RunEarlyFailure : public testing::TestWithParam<TEarlyFailureCase> {};

TEST_P(RunEarlyFailure, LeavesListingEmptyAndSurfacesBlank) {
    const TEarlyFailureCase& row = GetParam();
    TRunTexts texts = DefaultTexts();
    row.edit(texts);
    TRunTarget target;
    // A line left over from an earlier run: the listing can end up empty only if the run cleared
    // it before failing.
    target.listing.lines = {"left from before"};
    TCountingQuery detailed(true);
    ExpectFailure(
        row.failure, [&] { target.Run(texts, detailed, row.separator); }, row.message);
    EXPECT_TRUE(target.listing.lines.empty());
    EXPECT_TRUE(target.SurfacesBlank());
    // Detailed mode is on, so an opening block would have been listed. No question asked means
    // that the run failed before it got that far.
    EXPECT_EQ(detailed.asked, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunEarlyFailure, testing::ValuesIn(kEarlyFailures),
                         vitrell_test::TRowName());

// A failed run must leave nothing behind that changes the next one: the second run on the same
// target is compared with a first run on a fresh one.
TEST(RunRecovery, CorrectedTextRunsAsAFirstRun) {
    TRunTexts texts = DefaultTexts();
    texts.steps = "3";
    texts.y0 = "0,1.";
    TRunTarget target;
    TCountingQuery detailed(true);
    EXPECT_THROW(target.Run(texts, detailed), EConvertError);
    EXPECT_TRUE(target.listing.lines.empty());
    EXPECT_TRUE(target.SurfacesBlank());

    texts.y0 = "0,1";
    // The failed run has already recorded its blanking fills. They are dropped so that the calls
    // hold the second run alone. The listing needs no such step, since the run clears it itself.
    target.timePlot.calls.clear();
    target.xyPlot.calls.clear();
    target.zyPlot.calls.clear();
    target.Run(texts, detailed);

    TRunTarget fresh;
    TCountingQuery freshDetailed(true);
    fresh.Run(texts, freshDetailed);
    EXPECT_EQ(target.listing.lines, fresh.listing.lines);
    EXPECT_EQ(target.timePlot.calls, fresh.timePlot.calls);
    EXPECT_EQ(target.xyPlot.calls, fresh.xyPlot.calls);
    EXPECT_EQ(target.zyPlot.calls, fresh.zyPlot.calls);
    // Three detailed steps: opening block, 3 blocks of 5 lines, final block and extremes, 31
    // lines. It keeps the comparisons above from passing on two empty listings.
    EXPECT_EQ(fresh.listing.lines.size(), 3U + 15U + 5U + 8U);
}

// A failure in the steps: the step it happens in, and what stays listed.
struct TStepFailureCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    std::function<void(TRunTexts&)> edit;
    const char* message;
    TFailure failure;
    // Values 0 and 1 lead to the same expectations, as no step is completed in either case; they
    // differ only in where the failure arises.
    std::int32_t failingStep;  // 0: at the determinant, before step 1
};

// The count stays at the default 1500 in these rows, so each failure comes well before the last
// step.
const TStepFailureCase kStepFailures[] = {
    {"negative_step_overflows_at_77", [](TRunTexts& t) { t.h = "-0,007"; },
     "Floating point overflow", TFailure::kOverflow, 77},
    {"step_005_overflows_at_17", [](TRunTexts& t) { t.h = "0,05"; }, "Floating point overflow",
     TFailure::kOverflow, 17},
    {"zero_beta_is_invalid_at_1",
     [](TRunTexts& t) {
         // Both numbers are exact in binary, so b times h is exactly -1, with no rounding to blur
         // the case.
         t.b = "2";
         t.h = "-0,5";
     },
     "Invalid floating point operation", TFailure::kInvalidOp, 1},
    {"zero_det_divides_by_zero_at_1",
     [](TRunTexts& t) {
         t.q = "2";
         t.r = "0";
         t.b = "3";
         t.h = "-0,5";
     },
     "Floating point division by zero", TFailure::kZeroDivide, 1},
    {"tiny_det_overflows_at_5", [](TRunTexts& t) { t.h = "-0,333333333333333"; },
     "Floating point overflow", TFailure::kOverflow, 5},
    {"huge_step_overflows_at_det", [](TRunTexts& t) { t.h = "1e200"; }, "Floating point overflow",
     TFailure::kOverflow, 0},
    {"time_beyond_double_at_2",
     [](TRunTexts& t) {
         // The time is 1e308 at step 1, which still fits a double, and would be 2e308 at step 2,
         // which does not. The zeros keep the samples from overflowing before it.
         t.h = "1e308";
         t.q = "0";
         t.r = "0";
         t.b = "0";
         t.x0 = "0";
     },
     "Floating point overflow", TFailure::kOverflow, 2},
};

class RunStepFailure : public testing::TestWithParam<TStepFailureCase> {};

// Blocks are listed as the steps go, not collected until the end, so a failure keeps those of the
// completed steps. Failing at step 77 leaves 76 blocks: 3 + 5 * 76 = 383 lines and 77 questions.
TEST_P(RunStepFailure, KeepsTheBlocksBeforeTheFailingStep) {
    const TStepFailureCase& row = GetParam();
    TRunTexts texts = DefaultTexts();
    row.edit(texts);
    TRunTarget target;
    TCountingQuery detailed(true);
    ExpectFailure(
        row.failure, [&] { target.Run(texts, detailed); }, row.message);
    // Asked before the opening block and after each completed step.
    const std::int32_t completed = row.failingStep == 0 ? 0 : row.failingStep - 1;
    EXPECT_EQ(detailed.asked, 1 + completed);
    ASSERT_EQ(target.listing.lines.size(), 3U + 5U * static_cast<std::size_t>(completed));
    EXPECT_EQ(target.listing.lines[0].rfind("X1.x [ 0 ]= ", 0), 0U);
    if (completed > 0) {
        // The last line of a block is blank, so the time of the last completed step is the line
        // before it.
        EXPECT_EQ(target.listing.lines[target.listing.lines.size() - 2].rfind(
                      "X.t [ " + std::to_string(completed) + " ]= ", 0),
                  0U);
    }
    // Drawing comes after the steps, so the surfaces show no more than their blanking.
    EXPECT_TRUE(target.SurfacesBlank());
}

INSTANTIATE_TEST_SUITE_P(Rows, RunStepFailure, testing::ValuesIn(kStepFailures),
                         vitrell_test::TRowName());

// The other side of the row that fails at step 77: 76 steps with the same h end normally, plots
// included, at 76 * -0.007 = -0,532. So the overflow belongs to step 77 itself.
TEST(RunStepFailure, LastStepBeforeTheOverflowCompletes) {
    TRunTexts texts = DefaultTexts();
    texts.h = "-0,007";
    texts.steps = "76";
    TRunTarget target;
    TCountingQuery detailed(false);
    EXPECT_NO_THROW(target.Run(texts, detailed));
    ASSERT_EQ(target.listing.lines.size(), 5U);
    EXPECT_EQ(target.listing.lines[3], "X.t  [ 76 ]= -0,532");
}

// With h = 0 the steps and the listing complete; scaling the time plot then
// divides by zero, before anything is drawn.
TEST(RunZeroStep, ListingCompletesThenTimeScaleFails) {
    TRunTexts texts = DefaultTexts();
    texts.h = "0";
    texts.steps = "4";
    TRunTarget target;
    TCountingQuery detailed(false);
    ExpectFailure(
        TFailure::kZeroDivide, [&] { target.Run(texts, detailed); },
        "Floating point division by zero");
    // A step of no length leaves every variable at its start value 0,1 and the time at 0.
    const std::vector<std::string> want = {"X1.x [ 4 ]= 0,1", "X2.x [ 4 ]= 0,1", "X3.x [ 4 ]= 0,1",
                                           "X.t  [ 4 ]= 0", " "};
    EXPECT_EQ(target.listing.lines, want);
    // 4 + 2 questions, as in a run that succeeds: the last one is asked before the time plot is
    // scaled.
    EXPECT_EQ(detailed.asked, 6);
    EXPECT_TRUE(target.SurfacesBlank());
}

TEST(RunPlots, SuccessfulRunDrawsOnAllThreeSurfaces) {
    TRunTarget target;
    TCountingQuery detailed(false);
    target.Run(WithSteps("10"), detailed);
    for (const auto* surface : {&target.timePlot, &target.xyPlot, &target.zyPlot}) {
        // Needed before front(), which is undefined on an empty vector.
        ASSERT_FALSE(surface->calls.empty());
        EXPECT_EQ(surface->calls.front(), surface->BlankFill());
        // More calls than the blanking fill, so something was drawn over it.
        EXPECT_GT(surface->calls.size(), 1U);
    }
}

// What a run that ended well hands its sink: the numbers of its texts, its
// samples up to lastStep and the extremes over exactly those samples, found
// batch by batch as the steps went and equal to one search after them.
struct TResultCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    const char* steps;
    bool detailed;
    std::int32_t lastStep;
};

// With batches of 1024 samples, 1000 stays under one, 5000 is four and 904 more, and 2100 is two
// and 52 more. So the extremes are also checked where the last batch is partial.
const TResultCase kResultCases[] = {
    {"count_0_makes_one_step", "0", false, 1}, {"negative_count_makes_one_step", "-3", false, 1},
    {"one_batch", "1000", false, 1000},        {"batches_and_a_part", "5000", false, 5000},
    {"detailed_batches", "2100", true, 2100},  {"with_the_helper", "70000", false, 70000},
};

class RunResult : public testing::TestWithParam<TResultCase> {};

TEST_P(RunResult, HandsOverTheParametersAndTheExtremesOfItsSamples) {
    const TResultCase& row = GetParam();
    TRecordingListing listing;
    const TRowRasters rasters;
    const TFixedSeparator comma(",");
    // The checks below sit in a callback and would pass unseen if it were never called; the count
    // proves that it ran, and just once.
    int handed = 0;
    TRunSupport support = HandingSamplesTo([&](const TRunResult& result) {
        ++handed;
        // The parameters keep the count as typed, 0 or -3 for instance, while lastStep holds the
        // step really reached, 1 in both cases.
        EXPECT_EQ(result.params.steps, std::stoi(row.steps));
        // Compared exactly and not within a tolerance: the texts must convert to the very doubles
        // that the compiler makes of these literals.
        EXPECT_EQ(result.params.q, 10.0);
        EXPECT_EQ(result.params.r, 28.0);
        EXPECT_EQ(result.params.b, 3.0);
        EXPECT_EQ(result.params.h, 0.007);
        EXPECT_EQ(result.params.x0, 0.1);
        EXPECT_EQ(result.params.y0, 0.1);
        EXPECT_EQ(result.params.z0, 0.1);
        // ASSERT, because the search below reads the arrays up to lastStep, and a wrong value
        // could lead it past their end.
        ASSERT_EQ(result.lastStep, row.lastStep);
        TExtremes want{};
        FindExtremes(result.X1, result.X2, result.X3, result.lastStep, want);
        // Must follow FindExtremes: it has nothing but the extremes of the three variables to take
        // the overall ones from.
        FindOverallExtremes(want);
        const TExtremes& got = result.extremes;
        // Compared bit by bit, so that a rounding difference or a zero of the other sign counts as
        // a mismatch; with plain equality -0.0 would pass for 0.0.
        for (const auto& [gotValue, wantValue] : {
                 std::pair{got.minX1, want.minX1},
                 {got.maxX1, want.maxX1},
                 {got.minX2, want.minX2},
                 {got.maxX2, want.maxX2},
                 {got.minX3, want.minX3},
                 {got.maxX3, want.maxX3},
                 {got.minAll, want.minAll},
                 {got.maxAll, want.maxAll},
             })
            EXPECT_EQ(vitrell_test::Bits(gotValue), vitrell_test::Bits(wantValue));
        // Extremes that were all one value could match each other too; a real spread shows that
        // the search saw moving samples.
        EXPECT_LT(got.minX3, got.maxX3);
    });
    support.helper = true;
    // True to the facts here: the query passed below gives one and the same answer for the whole
    // run.
    support.detailedSettled = true;
    RunCalculation(
        WithSteps(row.steps), [&row] { return row.detailed; }, comma, listing, rasters.Surfaces(),
        support);
    EXPECT_EQ(handed, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunResult, testing::ValuesIn(kResultCases),
                         vitrell_test::TRowName());

// The steps succeed and the failure comes only with the plots, so this also shows that the sink is
// not called as soon as the samples are ready.
TEST(RunResult, AFailedRunHandsOverNothing) {
    TRunTarget target;
    TCountingQuery detailed(false);
    TRunTexts texts = WithSteps("4");
    texts.h = "0";  // the steps complete, the time plot's scale fails
    int handed = 0;
    const TFixedSeparator comma(",");
    EXPECT_THROW(RunCalculation(texts, detailed.Query(), comma, target.listing, target.Surfaces(),
                                HandingSamplesTo([&](const TRunResult&) { ++handed; })),
                 EZeroDivide);
    EXPECT_EQ(handed, 0);
}

}  // namespace
