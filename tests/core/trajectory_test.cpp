// Sizing the trajectory and refusing one that cannot fit.
#include "core/trajectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/memory_budget.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

TEST(TrajectorySize, LengthIsStepsPlusTwoAndTwoBelowZero) {
    EXPECT_EQ(TrajectoryLength(1500), 1502U);
    EXPECT_EQ(TrajectoryLength(1), 3U);
    EXPECT_EQ(TrajectoryLength(0), 2U);
    EXPECT_EQ(TrajectoryLength(-5), 2U);
    EXPECT_EQ(TrajectoryLength(std::numeric_limits<std::int32_t>::min()), 2U);
    EXPECT_EQ(TrajectoryLength(std::numeric_limits<std::int32_t>::max()), 2147483649U);
}

TEST(TrajectorySize, BytesDoNotWrap) {
    EXPECT_EQ(TrajectoryBytes(1500), 3U * 1502U * 16U);
    EXPECT_EQ(TrajectoryBytes(std::numeric_limits<std::int32_t>::max()),
              std::uint64_t{3} * 2147483649U * 16U);
}

TEST(TrajectoryAllocation, SmallCountGetsItsArrays) {
    TTrajectory trajectory(-5, [](std::uint64_t) { return true; });
    EXPECT_EQ(trajectory.Length(), 2U);
    ASSERT_NE(trajectory.X1(), nullptr);
    ASSERT_NE(trajectory.X2(), nullptr);
    ASSERT_NE(trajectory.X3(), nullptr);
    EXPECT_NE(trajectory.X1(), trajectory.X2());
}

// A sweep's jobs ask at once: the grant must stay on the process's ledger for
// the others to see, so the budget is asked under the trajectory's claim.
TEST(TrajectoryAllocation, SweepJobsAskForTheirArraysUnderAClaim) {
    bool recorded = false;
    const TTrajectory trajectory(1000, [&](std::uint64_t) {
        recorded = TClaimRecording::Current() != nullptr;
        return true;
    });
    EXPECT_TRUE(recorded);
    EXPECT_EQ(TClaimRecording::Current(), nullptr) << "only while asking";
}

// The caller's budget decides, asked once for all three arrays together.
struct TBudgetCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    std::int32_t steps;
    std::uint64_t budget;
    bool fits;
};

const TBudgetCase kBudgetCases[] = {
    {"exactly_the_three_arrays", 1000, 3 * 1002 * 16, true},
    {"one_byte_short", 1000, 3 * 1002 * 16 - 1, false},
    {"huge_count_in_a_small_budget", 2000000000, std::uint64_t{1} << 30, false},
    {"largest_count_in_a_small_budget", 2147483647, std::uint64_t{1} << 30, false},
};

class TrajectoryBudget : public testing::TestWithParam<TBudgetCase> {};

TEST_P(TrajectoryBudget, IsAskedOnceForTheWholeTrajectory) {
    const TBudgetCase& row = GetParam();
    std::vector<std::uint64_t> asked;
    const TFitsInMemory fits = [&](std::uint64_t bytes) {
        asked.push_back(bytes);
        return bytes <= row.budget;
    };
    try {
        const TTrajectory trajectory(row.steps, fits);
        EXPECT_TRUE(row.fits);
        EXPECT_EQ(trajectory.Length(), TrajectoryLength(row.steps));
    } catch (const EOutOfMemory& e) {
        EXPECT_FALSE(row.fits);
        EXPECT_EQ(e.Message(), "Out of memory");
    }
    EXPECT_EQ(asked, std::vector<std::uint64_t>{TrajectoryBytes(row.steps)});
}

INSTANTIATE_TEST_SUITE_P(Rows, TrajectoryBudget, testing::ValuesIn(kBudgetCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The helper asks only for the pages: samples written beside it, before and
// after it passes, stay as written.
TEST(TrajectoryPages, PopulatingAsideWritesNoSample) {
    constexpr std::int32_t kSteps = 1 << 18;  // 4 MiB per array
    TTrajectory trajectory(kSteps, [](std::uint64_t) { return true; });
    TSample* const arrays[] = {trajectory.X1(), trajectory.X2(), trajectory.X3()};
    for (TSample* array : arrays)
        array[0] = {1.0, 2.0};
    trajectory.PopulateAside();
    for (std::uint64_t i = 0; i < trajectory.Length(); ++i) {
        for (TSample* array : arrays)
            array[i] = {static_cast<double>(i), -static_cast<double>(i)};
    }
    for (std::uint64_t i = 0; i < trajectory.Length(); ++i) {
        for (const TSample* array : arrays) {
            ASSERT_EQ(array[i].x, static_cast<double>(i)) << i;
            ASSERT_EQ(array[i].t, -static_cast<double>(i)) << i;
        }
    }
}

// A trajectory of 10^6 steps kept aside: 48 MB in three arrays of 16 MB.
constexpr std::int32_t kKeptSteps = 1000000;
constexpr double kMark = 1234.5;

// Builds a trajectory, marks its last sample of X3 and lets it go, kept aside
// or not; the mark tells whether the next trajectory has the same arrays.
void MarkAndLetGo(std::int32_t steps, bool keep, TKeptArrays& kept) {
    TTrajectory trajectory(
        steps, [](std::uint64_t) { return true; }, &kept);
    trajectory.X3()[trajectory.Length() - 1].x = kMark;
    if (keep)
        trajectory.KeepAsideForNextRun();
}

TEST(TrajectoryKeptAside, TheNextRunOfTheSameLengthHasTheArrays) {
    TKeptArrays kept;
    MarkAndLetGo(kKeptSteps, true, kept);
    EXPECT_EQ(kept.Bytes(), TrajectoryBytes(kKeptSteps));
    {
        TTrajectory next(
            kKeptSteps, [](std::uint64_t) { return true; }, &kept);
        EXPECT_EQ(next.X3()[next.Length() - 1].x, kMark);
        EXPECT_EQ(kept.Bytes(), 0U);  // taken, not shared
    }
    EXPECT_EQ(kept.Bytes(), 0U);  // the next was not kept
}

// Kept only when asked, when large and within the limit; released by another
// length, before its own arrays are asked for, and on request.
TEST(TrajectoryKeptAside, KeptOnlyWhereItPaysAndReleased) {
    TKeptArrays kept;
    MarkAndLetGo(kKeptSteps, false, kept);
    EXPECT_EQ(kept.Bytes(), 0U) << "not asked";
    MarkAndLetGo(1000, true, kept);
    EXPECT_EQ(kept.Bytes(), 0U) << "small arrays stay with the allocator";
    const auto overLimit = static_cast<std::int32_t>(TTrajectory::kKeptAsideBytes / 48);
    MarkAndLetGo(overLimit, true, kept);
    EXPECT_EQ(kept.Bytes(), 0U) << "over the limit";

    MarkAndLetGo(kKeptSteps, true, kept);
    std::uint64_t keptWhenAsked = 1;
    {
        const TTrajectory other(
            kKeptSteps + 1,
            [&](std::uint64_t) {
                keptWhenAsked = kept.Bytes();
                return true;
            },
            &kept);
    }
    EXPECT_EQ(keptWhenAsked, 0U) << "released before the budget is asked";

    MarkAndLetGo(kKeptSteps, true, kept);
    kept.Release();
    EXPECT_EQ(kept.Bytes(), 0U);

    // Two keepers hold their own arrays: a run kept in one is not in the other.
    TKeptArrays other;
    MarkAndLetGo(kKeptSteps, true, kept);
    EXPECT_EQ(other.Bytes(), 0U);
    MarkAndLetGo(kKeptSteps, false, other);
    EXPECT_EQ(kept.Bytes(), TrajectoryBytes(kKeptSteps));
}

TEST(MemoryBudget, KnowsTheMachineIsFinite) {
    EXPECT_TRUE(FitsInMemory(0));
    EXPECT_TRUE(FitsInMemory(1 << 20));
#if defined(__linux__)
    // 2^62 bytes exceed any machine this runs on.
    EXPECT_FALSE(FitsInMemory(std::uint64_t{1} << 62));
    EXPECT_LT(AvailableMemoryBytes(), std::uint64_t{1} << 62);
#endif
}

}  // namespace
