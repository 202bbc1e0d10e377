// The blocks formatted aside reach the listing in the order the batches were
// handed over, whatever the helper's pace, and a batch whose formatting fails
// throws its failure at its turn, after the batches before it.
#include "run/blocks_aside.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/recording_listing.h"

namespace {

using vitrell_test::TRecordingListing;

// Batch n: lines "n.0" to "n.<count - 1>".
TBlocksAside::TFormat Batch(int n, int count) {
    return [n, count](TListing& buffer) {
        for (int i = 0; i < count; ++i)
            buffer.Append(std::to_string(n) + "." + std::to_string(i));
    };
}

// As the run hands them: each batch handed before the one before is taken.
TEST(BlocksAside, LinesInTheOrderHanded) {
    TBlocksAside aside(16);
    TRecordingListing listing;
    for (int n = 0; n < 50; ++n) {
        aside.Format(Batch(n, 1 + n % 7 * 300));  // some beyond the room taken
        if (aside.Out() > 1)
            aside.AppendOldest(listing);
    }
    while (aside.Out() > 0)
        aside.AppendOldest(listing);
    std::vector<std::string> want;
    for (int n = 0; n < 50; ++n) {
        for (int i = 0; i < 1 + n % 7 * 300; ++i)
            want.push_back(std::to_string(n) + "." + std::to_string(i));
    }
    EXPECT_EQ(listing.lines, want);
}

TEST(BlocksAside, AFailureComesAtItsBatch) {
    TBlocksAside aside(16);
    TRecordingListing listing;
    aside.Format(Batch(0, 3));
    aside.Format([](TListing& buffer) {
        buffer.Append("half");
        throw std::runtime_error("no room");
    });
    aside.AppendOldest(listing);
    EXPECT_THROW(aside.AppendOldest(listing), std::runtime_error);
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"0.0", "0.1", "0.2"}));
    EXPECT_EQ(aside.Out(), 0);
}

}  // namespace
