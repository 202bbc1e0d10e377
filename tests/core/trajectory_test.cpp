// Sizing the trajectory and refusing one that cannot fit.
#include "core/trajectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/exceptions.h"
#include "core/memory_budget.h"

namespace {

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
    TTrajectory trajectory(-5);
    EXPECT_EQ(trajectory.Length(), 2U);
    ASSERT_NE(trajectory.X1(), nullptr);
    ASSERT_NE(trajectory.X2(), nullptr);
    ASSERT_NE(trajectory.X3(), nullptr);
    EXPECT_NE(trajectory.X1(), trajectory.X2());
}

TEST(TrajectoryAllocation, CountBeyondMemoryIsRefusedBeforeAllocating) {
    try {
        TTrajectory trajectory(2000000000);
        ADD_FAILURE() << "allocated " << trajectory.Length() << " samples";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Out of memory");
    }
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
