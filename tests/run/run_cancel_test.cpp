// Whole runs with a helper thread against the same runs in one thread, and
// runs cancelled by their progress hook: where they stop, what they keep,
// and that their arrays go.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/trajectory.h"
#include "present/plots/row_rasters.h"
#include "present/raster/raster_surface.h"
#include "run/run_calculation.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::DefaultTexts;
using vitrell_test::TRecordingListing;

// A budget far below any machine's memory and far above these runs.
constexpr std::uint64_t kBudget = std::uint64_t{1} << 30;

// A run on rasters of the window's sizes: its lines, pixels and failure.
struct TRunOutcome {
    std::vector<std::string> lines;
    std::vector<TColor> time, xy, zy;
    std::string failure;  // the message, empty for a run that completes
};

TRunOutcome RunOnRasters(const TRunTexts& texts, bool detailed, const TRunSupport& support) {
    TRunOutcome outcome;
    TRecordingListing listing;
    TRowRasters plots;
    const TFixedSeparator comma(",");
    try {
        RunCalculation(
            texts, [detailed] { return detailed; }, comma, listing, plots.Surfaces(), support);
    } catch (const Exception& e) {
        outcome.failure = e.Message();
    }
    outcome.lines = listing.lines;
    outcome.time = plots[0].Pixels();
    outcome.xy = plots[1].Pixels();
    outcome.zy = plots[2].Pixels();
    return outcome;
}

TRunSupport Budget(bool helper, TRunProgress* progress = nullptr) {
    return TRunSupport{[](std::uint64_t bytes) { return bytes <= kBudget; }, progress, helper};
}

// As the window runs: the helper, and the detailed flag settled at the start,
// so that a detailed run's blocks are formatted aside.
TRunSupport WindowBudget(TRunProgress* progress = nullptr) {
    TRunSupport support = Budget(true, progress);
    support.detailedSettled = true;
    return support;
}

struct THelperCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    std::function<void(TRunTexts&)> edit;
    bool detailed;
    const char* failure;
};

// From 65536 steps on the helper takes part.
const THelperCase kHelperCases[] = {
    {"plain_run", [](TRunTexts& t) { t.steps = "100000"; }, false, ""},
    // Every variable's largest size grows to the last step: the plots drawn
    // ahead keep starting over, and the run's scales are not theirs.
    {"plain_run_whose_scales_grow_to_the_last_step",
     [](TRunTexts& t) {
         t.steps = "100000";
         t.h = "-0,000001";
     },
     false, ""},
    {"detailed_run", [](TRunTexts& t) { t.steps = "70000"; }, true, ""},
    {"time_scale_fails_after_the_listing",
     [](TRunTexts& t) {
         t.steps = "70000";
         t.h = "0";
     },
     false, "Floating point division by zero"},
    {"steps_overflow_at_77",
     [](TRunTexts& t) {
         t.steps = "100000";
         t.h = "-0,007";
     },
     true, "Floating point overflow"},
    {"steps_overflow_after_two_batches_of_blocks",
     [](TRunTexts& t) {
         t.steps = "100000";
         t.h = "-0,00007";
     },
     true, "Floating point overflow"},
    {"arrays_beyond_the_budget", [](TRunTexts& t) { t.steps = "2000000000"; }, false,
     "Out of memory"},
};

class RunWithHelper : public testing::TestWithParam<THelperCase> {};

TEST_P(RunWithHelper, GivesTheOneThreadLinesPixelsAndFailure) {
    const THelperCase& row = GetParam();
    TRunTexts texts = DefaultTexts();
    row.edit(texts);
    const TRunOutcome one = RunOnRasters(texts, row.detailed, Budget(false));
    EXPECT_EQ(one.failure, row.failure);
    for (const bool settled : {false, true}) {
        const TRunOutcome two =
            RunOnRasters(texts, row.detailed, settled ? WindowBudget() : Budget(true));
        EXPECT_EQ(two.failure, one.failure) << "settled " << settled;
        EXPECT_EQ(two.lines, one.lines) << "settled " << settled;
        EXPECT_TRUE(two.time == one.time) << "settled " << settled;
        EXPECT_TRUE(two.xy == one.xy) << "settled " << settled;
        EXPECT_TRUE(two.zy == one.zy) << "settled " << settled;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RunWithHelper, testing::ValuesIn(kHelperCases),
                         vitrell_test::TRowName());

// Cancels at the first report at or past a step, and keeps what it was told.
class TCancelAtStep : public TRunProgress {
public:
    explicit TCancelAtStep(std::int64_t step) : step_(step) {}
    void Reached(const TRunReach& reach) override {
        seen.push_back(reach.steps);
        if (reach.pointsTotal == 0 && reach.steps >= step_)
            throw ERunCancelled();
    }
    std::vector<std::int64_t> seen;

private:
    std::int64_t step_;
};

struct TCancelCase {
    // cppcheck-suppress unusedStructMember ; read by TRowName
    const char* name;
    bool detailed;
    bool helper;
    bool settled;  // the detailed flag asked once, as the window asks it
};

const TCancelCase kCancelCases[] = {
    {"plain", false, false, false},
    {"plain_with_helper", false, true, false},
    {"plain_with_plots_ahead", false, true, true},
    {"detailed", true, false, false},
    {"detailed_with_helper", true, true, false},
    {"detailed_with_blocks_aside", true, true, true},
};

class RunCancelled : public testing::TestWithParam<TCancelCase> {};

// The hook is told every 4096 steps: asked to stop from step 5000 on, the
// run stops after step 8192 with the blocks of every step made, no final
// block or summary, and white plots.
TEST_P(RunCancelled, StopsAtTheStepReachedKeepingItsLines) {
    const TCancelCase& row = GetParam();
    TRunTexts texts = DefaultTexts();
    texts.steps = "100000";
    TCancelAtStep cancel(5000);
    const TRunOutcome outcome = RunOnRasters(
        texts, row.detailed, row.settled ? WindowBudget(&cancel) : Budget(row.helper, &cancel));
    EXPECT_EQ(outcome.failure, "Расчёт прерван пользователем.");
    EXPECT_EQ(cancel.seen, (std::vector<std::int64_t>{4096, 8192}));
    if (row.detailed) {
        ASSERT_EQ(outcome.lines.size(), 3U + 5U * 8192U);
        EXPECT_EQ(outcome.lines[outcome.lines.size() - 2].rfind("X.t [ 8192 ]= ", 0), 0U);
        EXPECT_EQ(outcome.lines.back(), " ");
    } else {
        EXPECT_TRUE(outcome.lines.empty());
    }
    const TRasterSurface white(345, 249);
    EXPECT_TRUE(outcome.time == white.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Rows, RunCancelled, testing::ValuesIn(kCancelCases),
                         vitrell_test::TRowName());

// The bytes the C allocator has handed out and not had back.
std::size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// 48 MB of arrays, cancelled in the steps and in the plots: none of it stays.
TEST(RunCancelled, ReleasesTheArrays) {
    TRunTexts texts = DefaultTexts();
    texts.steps = "1000000";
    TKeptArrays kept;
    for (const bool inPlots : {false, true}) {
        // One thread; the helper after the steps; the plots drawn ahead.
        for (const int helper : {0, 1, 2}) {
            struct TCancel : TRunProgress {
                explicit TCancel(bool plots) : plots_(plots) {}
                void Reached(const TRunReach& reach) override {
                    if ((reach.pointsTotal > 0) == plots_)
                        throw ERunCancelled();
                }
                bool plots_;
            } cancel(inPlots);
            const std::size_t before = BytesInUse();
            TRunSupport support =
                helper == 2 ? WindowBudget(&cancel) : Budget(helper == 1, &cancel);
            support.keptArrays = &kept;
            const TRunOutcome outcome = RunOnRasters(texts, false, support);
            EXPECT_EQ(outcome.failure, "Расчёт прерван пользователем.");
            EXPECT_LT(BytesInUse(), before + (std::size_t{4} << 20))
                << "in plots " << inPlots << ", helper " << helper;
            EXPECT_EQ(kept.Bytes(), 0U) << "in plots " << inPlots << ", helper " << helper;
        }
    }
}

// Only a run that ends well keeps its arrays aside, for the next of its
// length, which takes them.
TEST(RunKeepsArrays, OnlyWhenItEndsWell) {
    TKeptArrays kept;
    TRunSupport support = Budget(true);
    support.keptArrays = &kept;
    TRunTexts texts = DefaultTexts();
    texts.steps = "1000000";
    EXPECT_EQ(RunOnRasters(texts, false, support).failure, "");
    EXPECT_EQ(kept.Bytes(), TrajectoryBytes(1000000));
    texts.h = "1e308";  // the time of step 2 leaves the double range
    EXPECT_NE(RunOnRasters(texts, false, support).failure, "");
    EXPECT_EQ(kept.Bytes(), 0U);
    // Without a keeper nothing is kept, and the keeper's arrays stay its own.
    texts.h = "0,007";
    EXPECT_EQ(RunOnRasters(texts, false, Budget(true)).failure, "");
    EXPECT_EQ(kept.Bytes(), 0U);
}

}  // namespace
