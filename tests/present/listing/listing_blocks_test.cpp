// The four blocks of the run listing: exact lines, exact blanks, and one
// separator query per number.
#include "present/listing/listing_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/present/present_fixtures.h"

namespace {

using TLines = std::vector<std::string>;

TEST(OpeningBlock, ListsSampleZeroOfX1AndABlankLine) {
    TRecordingListing listing;
    // A sample is its value followed by its time. The closing blank line is a single space, not an
    // empty string.
    AppendOpeningBlock(listing, TSample{0.1, 0.0}, kComma);
    EXPECT_EQ(listing.lines, (TLines{"X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " "}));
}

TEST(OpeningBlock, NegativeZeroTimeReadsZero) {
    TRecordingListing listing;
    // The time passes through the same number format as the value, which drops the sign of zero;
    // otherwise the line would end in -0.
    AppendOpeningBlock(listing, TSample{-2.5, -0.0}, kPoint);
    EXPECT_EQ(listing.lines, (TLines{"X1.x [ 0 ]= -2.5", "X1.t [ 0 ]= 0", " "}));
}

TEST(StepBlock, ListsTheThreeValuesTheTimeOfX1AndABlankLine) {
    TRecordingListing listing;
    // Only X1's time is listed: give the others different ones to prove it.
    AppendStepBlock(listing, 1, TSample{0.1012390836365, 0.007}, TSample{0.118940278443649, 99.0},
                    TSample{0.0980117531831538, 98.0}, kComma);
    // The time line is labelled X.t here but X1.t in the opening block, so the two blocks cannot
    // share that line's text.
    EXPECT_EQ(listing.lines, (TLines{"X1.x [ 1 ]= 0,1012390836365", "X2.x [ 1 ]= 0,118940278443649",
                                     "X3.x [ 1 ]= 0,0980117531831538", "X.t [ 1 ]= 0,007", " "}));
}

TEST(FinalBlock, TimeLineHasTwoBlanksBeforeTheBracket) {
    TRecordingListing listing;
    // The arguments match those of a step block; only the blank after X.t tells the two listings
    // apart.
    AppendFinalBlock(listing, 1500, TSample{4.96650248938901, 10.5},
                     TSample{8.33416779155454, 10.5}, TSample{16.0284253307036, 10.5}, kComma);
    EXPECT_EQ(listing.lines,
              (TLines{"X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
                      "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "}));
}

TEST(FinalBlock, DiffersFromTheStepBlockOnlyInTheTimeLine) {
    const TSample x1{-3.25, 0.014}, x2{7.0, 0.014}, x3{1e-9, 0.014};
    TRecordingListing step, final;
    AppendStepBlock(step, 2, x1, x2, x3, kPoint);
    AppendFinalBlock(final, 2, x1, x2, x3, kPoint);
    // The loop below indexes both lists up to 4, so a shorter block has to end the test here.
    ASSERT_EQ(step.lines.size(), 5u);
    ASSERT_EQ(final.lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (i == 3) {
            EXPECT_EQ(step.lines[i], "X.t [ 2 ]= 0.014");
            EXPECT_EQ(final.lines[i], "X.t  [ 2 ]= 0.014");
        } else {
            EXPECT_EQ(step.lines[i], final.lines[i]);
        }
    }
}

TEST(StepBlock, IndexIsPlainDecimal) {
    struct TIndexCase {
        std::int32_t k;
        const char* want;
    };
    // The largest 32-bit value shows that the index is written in full, with no grouping and no
    // exponent, unlike the numbers after the equals sign.
    const TIndexCase rows[] = {
        {7, "X1.x [ 7 ]= 1"}, {10, "X1.x [ 10 ]= 1"}, {2147483647, "X1.x [ 2147483647 ]= 1"}};
    for (const TIndexCase& row : rows) {
        SCOPED_TRACE(row.want);
        TRecordingListing listing;
        AppendStepBlock(listing, row.k, {1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, kComma);
        // at() throws on an empty listing, where [] would read outside it.
        EXPECT_EQ(listing.lines.at(0), row.want);
    }
}

TEST(ExtremesSummary, MaxBeforeMinPairsPartedByEmptyLines) {
    TRecordingListing listing;
    // Cleared first, so a field added later and not set below starts at zero rather than
    // undefined.
    TExtremes e{};
    e.minX1 = -16.5;
    e.maxX1 = 18.25;
    e.minX2 = -0.05;
    e.maxX2 = 28;
    e.minX3 = 0.0001;
    e.maxX3 = 1e15;
    e.minAll = -99;  // not listed
    e.maxAll = 99;
    // Three pairs with an empty line between them make eight lines, with none after the last pair.
    // These separating lines are truly empty, unlike the single space that closes the other
    // blocks.
    AppendExtremesSummary(listing, e, kComma);
    EXPECT_EQ(listing.lines, (TLines{"Max( X1[i].X )= 18,25", "Min ( X1[i].X )= -16,5", "",
                                     "Max( X2[i].X )= 28", "Min ( X2[i].X )= -0,05", "",
                                     "Max( X3[i].X )= 1E15", "Min ( X3[i].X )= 0,0001"}));
}

// The separator is asked at each conversion, so a change between two numbers
// shows at once; the blank lines ask nothing.
TEST(Blocks, AskTheSeparatorOncePerNumber) {
    TRecordingListing listing;
    // Counts add up over the whole test: 2 for the opening, 4 for a step, 4 for the final block
    // and 6 for the extremes. Step indices are not counted.
    TCountingSeparator separator(",");
    AppendOpeningBlock(listing, {1.5, 0.0}, separator);
    EXPECT_EQ(separator.calls, 2);
    AppendStepBlock(listing, 1, {1.5, 0.5}, {1.5, 0.5}, {1.5, 0.5}, separator);
    EXPECT_EQ(separator.calls, 6);
    AppendFinalBlock(listing, 1, {1.5, 0.5}, {1.5, 0.5}, {1.5, 0.5}, separator);
    EXPECT_EQ(separator.calls, 10);
    // All six values are 0, whose text shows no separator, yet the separator is asked for each of
    // them.
    AppendExtremesSummary(listing, TExtremes{}, separator);
    EXPECT_EQ(separator.calls, 16);
}

// A listing that fails on its nth append: the lines before it stay, and no
// line is held back or written in part.
class TFailingListing : public TRecordingListing {
public:
    // Counts the lines already held, so 2 lets two lines in and fails on the third.
    explicit TFailingListing(std::size_t failAt) : failAt_(failAt) {}
    void Append(std::string_view line) override {
        // Throws before passing the line on, so the refused line is never stored.
        if (lines.size() == failAt_)
            throw std::runtime_error("listing full");
        TRecordingListing::Append(line);
    }

private:
    std::size_t failAt_;
};

TEST(Blocks, AppendEachLineAsSoonAsItIsComposed) {
    TFailingListing listing(2);
    // The exception has to come out of AppendStepBlock unchanged; the X3 line is refused, and the
    // time and blank lines are not reached.
    EXPECT_THROW(AppendStepBlock(listing, 3, {1.0, 0.5}, {2.0, 0.5}, {3.0, 0.5}, kComma),
                 std::runtime_error);
    EXPECT_EQ(listing.lines, (TLines{"X1.x [ 3 ]= 1", "X2.x [ 3 ]= 2"}));
}

}  // namespace
