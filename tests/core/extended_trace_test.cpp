// Every operation that real work makes, checked on both backends: the core is
// built on the checking extended real, which does each operation on the x87
// unit and on the soft-float and counts the differences. Runs: 10^5 default
// steps, runs that end in each failure of the scheme, and the parameter
// conversion of texts near the edges of the formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/extended_trace.h"
#include "core/parse_real.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "core/step_scheme.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

class TTraceTest : public ::testing::Test {
protected:
    void SetUp() override { ExtendedTrace() = TExtendedTrace{}; }

    static void ExpectNoMismatch(std::uint64_t atLeast) {
        const TExtendedTrace& trace = ExtendedTrace();
        EXPECT_GE(trace.operations, atLeast);
        EXPECT_EQ(trace.mismatches, 0u) << "first: " << trace.firstMismatch;
    }
};

// Steps until the run ends or fails; the failure's message, or "" at the end.
std::string RunScheme(const TRunParams& params) {
    const auto size = static_cast<std::size_t>(params.steps) + 2;
    std::vector<TSample> X1(size);
    std::vector<TSample> X2(size);
    std::vector<TSample> X3(size);
    TSchemeState state{};
    try {
        StartScheme(params, X1.data(), X2.data(), X3.data(), state);
        state.det = StepDeterminant(params.q, params.r, params.b, params.h);
        for (std::int32_t k = 1; k <= params.steps; ++k) {
            AdvanceStep(k, params, state, X1.data(), X2.data(), X3.data());
        }
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

TEST_F(TTraceTest, DefaultRunOfTenToTheFiveSteps) {
    EXPECT_EQ(RunScheme({10.0, 28.0, 3.0, 0.007, 100000, 0.1, 0.1, 0.1}), "");
    ExpectNoMismatch(100000u * 30);
}

struct TFailingRun {
    const char* name;
    TRunParams params;
    const char* wantMessage;
};

const TFailingRun kFailingRuns[] = {
    {"negative_step_grows_to_overflow",
     {10, 28, 3, -0.007, 100, 0.1, 0.1, 0.1},
     "Floating point overflow"},
    {"large_step_grows_to_overflow",
     {10, 28, 3, 0.05, 100, 0.1, 0.1, 0.1},
     "Floating point overflow"},
    {"zero_beta_makes_zero_over_zero",
     {10, 28, 2, -0.5, 10, 0.1, 0.1, 0.1},
     "Invalid floating point operation"},
    {"zero_determinant_divides_by_zero",
     {2, 0, 3, -0.5, 10, 0.1, 0.1, 0.1},
     "Floating point division by zero"},
    {"nearly_zero_determinant",
     {10, 28, 3, -0.333333333333333, 10, 0.1, 0.1, 0.1},
     "Floating point overflow"},
    {"huge_step_overflows_the_determinant",
     {10, 28, 3, 1e200, 10, 0.1, 0.1, 0.1},
     "Floating point overflow"},
    {"tiny_values_run_through_subnormals", {10, 28, 3, 0.007, 2000, 1e-300, 1e-300, 1e-300}, ""},
};

class TTraceFailingRunTest : public TTraceTest,
                             public ::testing::WithParamInterface<TFailingRun> {};

TEST_P(TTraceFailingRunTest, SameOperationsAndSameFailure) {
    EXPECT_EQ(RunScheme(GetParam().params), GetParam().wantMessage);
    ExpectNoMismatch(10);
}

std::string RunName(const ::testing::TestParamInfo<TFailingRun>& row) {
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runs, TTraceFailingRunTest, ::testing::ValuesIn(kFailingRuns), RunName);

TEST_F(TTraceTest, ParameterTextsAtTheEdgesOfTheFormats) {
    const char* const texts[] = {
        "0,007",
        "0,1",
        "1500,9",
        "-0,9",
        "4294967297",
        "1e19",
        "1e500",
        "1e-400",
        "1e4932",
        "1e4931",
        "1e-4950",
        "1e-4951",
        "1e-5000",
        "1,5e-308",
        "2,5e-324",
        "9,999e307",
        "1,7976931348623158e308",
        "123456789012345678901234567890",
        "0,30000000000000000000000000000000000001",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            const TExtended v = ParseReal(text, ",");
            static_cast<void>(v.IsFinite() ? v.ToDouble() : 0.0);
        } catch (const Exception&) {
            // Converting and overflowing texts are checked as well as those that fit.
        }
        try {
            static_cast<void>(ConvertStepCount(text, ","));
        } catch (const Exception&) {
        }
    }
    ExpectNoMismatch(100);
}

}  // namespace
