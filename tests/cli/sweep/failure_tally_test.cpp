// The sweep's summary of failures: counted by message, the most frequent
// first, nothing at all when every value ran.
#include <gtest/gtest.h>

#include "cli/sweep/failure_tally.h"

namespace {

TEST(FailureTally, CountsByMessageTheMostFrequentFirst) {
    TFailureTally tally;
    for (int i = 0; i < 2; ++i)
        tally.Add("Invalid floating point operation.");
    for (int i = 0; i < 12; ++i)
        tally.Add("Floating point overflow.");
    tally.Add("Floating point division by zero.");
    EXPECT_EQ(tally.Failed(), 15U);
    EXPECT_EQ(tally.Summary("r", 361),
              "vitrell-cli: 15 of 361 values of r failed:\n"
              "  12  Floating point overflow.\n"
              "   2  Invalid floating point operation.\n"
              "   1  Floating point division by zero.\n");
}

TEST(FailureTally, SaysNothingWhenNoValueFailed) {
    const TFailureTally tally;
    EXPECT_EQ(tally.Failed(), 0U);
    EXPECT_EQ(tally.Summary("h", 10), "");
}

}  // namespace
