// Trajectories stepped in lockstep against each stepped alone: the same
// samples bit for bit, the same carried values, and each lane's failure at
// its own step with its own message while the other lanes go on.
#include "core/step_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.h"
#include "core/run_params.h"
#include "core/step_scheme.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

TRunParams Params(double r, double h = 0.007, double q = 10.0, double b = 3.0) {
    return TRunParams{q, r, b, h, 0, 0.1, 0.1, 0.1};
}

// One trajectory: its arrays (filled with a NaN pattern, so that what a
// failing step stored is told apart from what it did not), and how it ended.
struct TTrajectory {
    TTrajectory(const TRunParams& p, std::int32_t steps)
        : params(p), X1(static_cast<std::size_t>(steps) + 1, kUnwritten), X2(X1), X3(X1) {
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        factors = MakeStepFactors(params, state.det);
    }
    static constexpr TSample kUnwritten = {std::numeric_limits<double>::quiet_NaN(), -1.0};

    TRunParams params;
    std::vector<TSample> X1, X2, X3;
    TSchemeState state{};
    TStepFactors factors;
    std::int32_t failedStep = 0;
    std::string failureType;
    std::string message;
};

// The trajectory stepped alone, one AdvanceStep after another.
TTrajectory Alone(const TRunParams& params, std::int32_t steps) {
    TTrajectory t(params, steps);
    for (std::int32_t k = 1; k <= steps; ++k) {
        try {
            AdvanceStep(k, t.factors, t.state, t.X1.data(), t.X2.data(), t.X3.data());
        } catch (const Exception& e) {
            t.failedStep = k;
            t.failureType = typeid(e).name();
            t.message = e.Message();
            break;
        }
    }
    return t;
}

// The trajectories stepped in lockstep, in calls of batch steps each.
std::vector<TTrajectory> Together(const std::vector<TRunParams>& params, std::int32_t steps,
                                  std::int32_t batch) {
    std::vector<TTrajectory> trajectories;
    std::vector<TLockstepLane> lanes;
    for (const TRunParams& p : params) {
        TTrajectory& t = trajectories.emplace_back(p, steps);
        lanes.push_back({t.factors, t.state, t.X1.data(), t.X2.data(), t.X3.data(), 0, {}});
    }
    for (std::int32_t first = 1; first <= steps; first += batch)
        AdvanceStepsLockstep(first, std::min(steps, first + batch - 1), lanes);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        TTrajectory& t = trajectories[i];
        t.state = lanes[i].state;
        t.failedStep = lanes[i].failedStep;
        if (lanes[i].failure) {
            try {
                std::rethrow_exception(lanes[i].failure);
            } catch (const Exception& e) {
                t.failureType = typeid(e).name();
                t.message = e.Message();
            }
        }
    }
    return trajectories;
}

// Every sample of a lane that ran to its end; of a lane that failed at step
// k, the samples before k and what step k stored before it failed (the
// fields it did not store are unspecified after a lockstep).
bool SameBits(const std::vector<TSample>& lane, const std::vector<TSample>& alone,
              std::int32_t failedStep) {
    const std::size_t n = failedStep == 0 ? alone.size() : static_cast<std::size_t>(failedStep);
    if (lane.size() != alone.size() || std::memcmp(lane.data(), alone.data(), n * sizeof(TSample)))
        return false;
    if (failedStep == 0)
        return true;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const TSample& a = alone[n];
    const TSample& l = lane[n];
    const TSample& unwritten = TTrajectory::kUnwritten;
    return (bits(a.x) == bits(unwritten.x) || bits(a.x) == bits(l.x)) &&
           (bits(a.t) == bits(unwritten.t) || bits(a.t) == bits(l.t));
}

struct TLockstepCase {
    const char* name;
    std::vector<TRunParams> lanes;
    std::int32_t steps;
    std::int32_t batch;                     // steps per call
    std::vector<std::int32_t> failedSteps;  // 0 where the lane runs to the end
};

// h = 0.05 overflows at step 17 and h = -0.007 at step 77; b = 2, h = -0.5
// has det 0 and numerator 0 (invalid operation), q = 2, r = 0, b = 3,
// h = -0.5 det 0 alone (division by zero), both at step 1.
const TLockstepCase kLockstepCases[] = {
    {"one_lane", {Params(28.0)}, 3000, 3000, {0}},
    {"two_neighbouring_values", {Params(28.0), Params(28.1)}, 3000, 3000, {0, 0}},
    {"three_lanes", {Params(28.0), Params(28.1), Params(28.2)}, 3000, 3000, {0, 0, 0}},
    {"four_lanes_in_two_groups",
     {Params(28.0), Params(28.1), Params(28.2), Params(28.3)},
     3000,
     3000,
     {0, 0, 0, 0}},
    {"in_batches_across_the_chunks", {Params(28.0), Params(99.5)}, 40000, 7000, {0, 0}},
    {"first_lane_fails_the_others_go_on",
     {Params(28.0, 0.05), Params(28.0), Params(28.1)},
     300,
     300,
     {17, 0, 0}},
    {"last_lane_fails_the_others_go_on",
     {Params(28.0), Params(28.1), Params(28.0, 0.05)},
     300,
     300,
     {0, 0, 17}},
    {"lanes_fail_at_different_steps",
     {Params(28.0, -0.007), Params(28.0), Params(28.0, 0.05)},
     300,
     300,
     {77, 0, 17}},
    {"two_lanes_fail_at_the_same_step",
     {Params(28.0, 0.05), Params(28.0, 0.05), Params(28.0)},
     300,
     300,
     {17, 17, 0}},
    {"failure_in_an_earlier_batch_stays", {Params(28.0, 0.05), Params(28.0)}, 300, 10, {17, 0}},
    {"zero_determinant_fails_at_step_one",
     {Params(28.0, -0.5, 10.0, 2.0), Params(0.0, -0.5, 2.0, 3.0), Params(28.0)},
     300,
     300,
     {1, 1, 0}},
    {"every_lane_fails", {Params(28.0, 0.05), Params(28.0, -0.007)}, 300, 300, {17, 77}},
};

class TLockstepTest : public ::testing::TestWithParam<TLockstepCase> {};

TEST_P(TLockstepTest, EachLaneAsIfSteppedAlone) {
    const TLockstepCase& row = GetParam();
    const std::vector<TTrajectory> together = Together(row.lanes, row.steps, row.batch);
    ASSERT_EQ(together.size(), row.lanes.size());
    for (std::size_t i = 0; i < row.lanes.size(); ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        const TTrajectory alone = Alone(row.lanes[i], row.steps);
        const TTrajectory& lane = together[i];
        EXPECT_EQ(alone.failedStep, row.failedSteps[i]);
        EXPECT_EQ(lane.failedStep, alone.failedStep);
        EXPECT_EQ(lane.failureType, alone.failureType);
        EXPECT_EQ(lane.message, alone.message);
        // Up to and including what a failing step stored before it failed.
        EXPECT_TRUE(SameBits(lane.X1, alone.X1, alone.failedStep));
        EXPECT_TRUE(SameBits(lane.X2, alone.X2, alone.failedStep));
        EXPECT_TRUE(SameBits(lane.X3, alone.X3, alone.failedStep));
        if (alone.failedStep == 0) {
            EXPECT_EQ(std::memcmp(&lane.state, &alone.state, sizeof(TSchemeState)), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, TLockstepTest, ::testing::ValuesIn(kLockstepCases),
                         vitrell_test::TRowName());

// The messages the user reads, from the lanes' own failures.
TEST(LockstepFailures, CarryTheirMessages) {
    const std::vector<TTrajectory> together = Together(
        {Params(28.0, 0.05), Params(28.0, -0.5, 10.0, 2.0), Params(0.0, -0.5, 2.0, 3.0)}, 100, 100);
    EXPECT_EQ(together[0].message, "Floating point overflow");
    EXPECT_EQ(together[1].message, "Invalid floating point operation");
    EXPECT_EQ(together[2].message, "Floating point division by zero");
}

}  // namespace
