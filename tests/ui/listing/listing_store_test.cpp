// The listing's text store without Qt: replaces against the plain text, the
// records they hand back (moved blocks, not copies), the growth planner the
// memory guard reads against what an append really allocates, and places.
#include "ui/listing/listing_store.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

// Bytes the process holds from malloc, small and mapped blocks together: the
// planner's figure is checked against what an append really takes.
std::uint64_t HeldBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Whether the C library's counts see this process's allocations: a sanitizer
// that brings its own allocator leaves them still.
bool HeldBytesAreCounted() {
    const std::uint64_t before = HeldBytes();
    const std::unique_ptr<char[]> probe(new char[1 << 20]);
    // Handed to an empty assembly block, so the allocation cannot be elided.
    asm volatile("" : : "r"(probe.get()) : "memory");
    return HeldBytes() - before >= (1u << 20);
}

}  // namespace

void PrintTo(const TTextPos& pos, std::ostream* out) {
    *out << "{line " << pos.line << ", column " << pos.column << "}";
}

namespace {

// A line as the run writes them, different for every index.
std::string ListingLine(std::size_t i) {
    std::string line = "X";
    line += std::to_string(i % 3 + 1);
    line += ".x [ ";
    line += std::to_string(i);
    line += " ]= 4,96650248938901";
    return line;
}

std::string Numbered(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += ListingLine(i) + '\n';
    return text;
}

TListingStore StoreOf(const std::string& text) {
    TListingStore store;
    store.Replace({0, 0}, {0, 0}, TLineBlocks::FromUtf8(text));
    return store;
}

struct TReplaceCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    std::string text;
    TTextPos from;
    TTextPos to;
    std::string inserted;
    std::string want;
    std::string wantRemoved;
    TTextPos wantEnd;
};

const std::string kCyrillic = "жёлтый\n\xF0\x9F\x98\x80ok\nend";

const TReplaceCase kReplaceCases[] = {
    {"insert_into_an_empty_text", "", {0, 0}, {0, 0}, "abc", "abc", "", {0, 3}},
    {"insert_a_line_break", "abcdef", {0, 3}, {0, 3}, "\n", "abc\ndef", "", {1, 0}},
    {"replace_within_a_line", "abcdef", {0, 1}, {0, 4}, "X", "aXef", "bcd", {0, 2}},
    {"join_two_lines", "abc\ndef", {0, 3}, {1, 0}, "", "abcdef", "\n", {0, 3}},
    {"remove_over_three_lines", "abc\ndef\nghi", {0, 1}, {2, 2}, "", "ai", "bc\ndef\ngh", {0, 1}},
    {"insert_lines_in_the_middle", "ab", {0, 1}, {0, 1}, "1\n2\n3", "a1\n2\n3b", "", {2, 1}},
    {"columns_count_utf16_units",
     kCyrillic,
     {0, 2},
     {1, 2},
     "-",
     "жё-ok\nend",
     "лтый\n\xF0\x9F\x98\x80",
     {0, 3}},
    {"everything_replaced", "abc\ndef", {0, 0}, {1, 3}, "x\ny", "x\ny", "abc\ndef", {1, 1}},
};

class TReplace : public ::testing::TestWithParam<TReplaceCase> {};

TEST_P(TReplace, GivesTheTextTheRemovedPartAndTheEnd) {
    const TReplaceCase& row = GetParam();
    TListingStore store = StoreOf(row.text);
    TReplaced done = store.Replace(row.from, row.to, TLineBlocks::FromUtf8(row.inserted));
    EXPECT_EQ(store.Lines().Utf8(), row.want);
    EXPECT_EQ(done.removed.Utf8(), row.wantRemoved);
    EXPECT_EQ(done.end, row.wantEnd);
    // The record put back restores the text, and hands back what was inserted.
    const TReplaced back = store.Replace(row.from, done.end, std::move(done.removed));
    EXPECT_EQ(store.Lines().Utf8(), row.text);
    EXPECT_EQ(back.removed.Utf8(), row.inserted);
    EXPECT_EQ(back.end, row.to);
}

INSTANTIATE_TEST_SUITE_P(ListingStore, TReplace, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ListingStore, RemovingAHugeStretchMovesItsBlocksIntoTheRecord) {
    TListingStore store = StoreOf(Numbered(200000));
    const std::string before = store.Lines().Utf8();
    const char* middle = store.LineBytes(100000).data();
    TReplaced done = store.Replace({3, 2}, {199990, 4}, TLineBlocks::FromUtf8("z"));
    ASSERT_EQ(store.LineCount(), 3 + 1 + 10u);
    // The record holds the very bytes the text held: moved, not copied.
    EXPECT_EQ(done.removed.LineBytes(100000 - 3).data(), middle);
    EXPECT_EQ(done.removed.LineCount(), 199990 - 3 + 1u);

    const TReplaced back = store.Replace({3, 2}, done.end, std::move(done.removed));
    EXPECT_EQ(store.Lines().Utf8(), before);
    EXPECT_EQ(store.LineBytes(100000).data(), middle);
    EXPECT_EQ(back.removed.Utf8(), "z");
}

TEST(ListingStore, ReplaceRefusedByTheBudgetChangesNothing) {
    TListingStore store = StoreOf(Numbered(20000));
    const std::string before = store.Lines().Utf8();
    store.SetFitsInMemory([](std::uint64_t) { return false; });
    EXPECT_THROW(store.Replace({10, 0}, {15000, 3}, TLineBlocks::FromUtf8("a\nb")), EOutOfMemory);
    EXPECT_EQ(store.Lines().Utf8(), before);
    store.SetFitsInMemory({});
    store.AppendLine("next");
    EXPECT_EQ(store.LineBytes(20000), "next");
}

TEST(ListingStore, AppendAllocatesExactlyWhatItsPlanSays) {
    // The memory guard asks the budget for the plan's bytes: an append that
    // allocated without a plan, or more than planned, would go unguarded.
    if (!HeldBytesAreCounted())
        GTEST_SKIP() << "this allocator does not report to mallinfo2";
    TListingStore store;
    int grown = 0;
    std::uint64_t planned = 0;
    std::uint64_t grewInAll = 0;
    for (std::size_t i = 0; i < 60000; ++i) {
        // Every 5000th line longer than a block.
        const std::string line = i % 5000 == 4999 ? std::string(70000, 'w') : ListingLine(i);
        const TAppendPlan plan = store.PlanAppend(line);
        const std::uint64_t before = HeldBytes();
        store.AppendLine(line);
        const std::uint64_t grew = HeldBytes() - before;
        if (plan.bytes == 0) {
            ASSERT_EQ(grew, 0u) << "line " << i;
        } else {
            // Replaced room (a moved block list, a full block's unused
            // room) goes back, so what stays is at most the plan, give or
            // take malloc's headers of a few bytes per allocation.
            ++grown;
            ASSERT_LE(grew, plan.bytes + 64) << "line " << i;
            planned += plan.bytes;
            grewInAll += grew;
        }
    }
    EXPECT_GT(grown, 10);
    // New blocks are most of what the plans counted.
    EXPECT_GE(grewInAll * 2, planned);
    EXPECT_EQ(store.LineBytes(4999).size(), 70000u);
    EXPECT_EQ(store.LongestLine(), 4999u);
}

TEST(ListingStore, AppendedLinesHoldLittleMoreThanTheirText) {
    // A run's listing is millions of lines of some 25 bytes: each full block
    // must give back the ends it reserved for shorter lines, or their room
    // adds some 7 % to the listing's memory.
    if (!HeldBytesAreCounted())
        GTEST_SKIP() << "this allocator does not report to mallinfo2";
    const std::uint64_t before = HeldBytes();
    std::uint64_t needed = 0;
    {
        TListingStore store;
        for (std::size_t i = 0; i < 200000; ++i) {
            const std::string line = ListingLine(i);
            store.AppendLine(line);
            needed += line.size() + sizeof(std::uint32_t);
        }
        const std::uint64_t held = HeldBytes() - before;
        // The last block's full room, the block lists and malloc's headers.
        EXPECT_LE(held, needed + needed / 50 + (kBlockBytes + kBlockLines * 4));
        EXPECT_EQ(store.LineBytes(123456), ListingLine(123456));
        EXPECT_EQ(store.LineCount(), 200001u);
    }
}

TEST(ListingStore, AppendAfterTextTypedIntoTheLastLineKeepsIt) {
    TListingStore store;
    store.AppendLine("a");
    store.Replace({1, 0}, {1, 0}, TLineBlocks::FromUtf8("xy"));
    store.AppendLine("b");
    EXPECT_EQ(store.Lines().Utf8(), "a\nxy\nb\n");
}

TEST(ListingStore, PlacesAndOffsetsCountUtf16Units) {
    // A character beyond the basic plane counts two units; a place inside it
    // moves to its start.
    TListingStore store = StoreOf("ab\n\xF0\x9F\x98\x80x\n" + Numbered(9000));
    EXPECT_EQ(store.ClampPos({1, 1}), (TTextPos{1, 0}));
    EXPECT_EQ(store.ClampPos({1, 2}), (TTextPos{1, 2}));
    EXPECT_EQ(store.ClampPos({1, 99}), (TTextPos{1, 3}));
    EXPECT_EQ(store.ClampPos({99999, 5}), (TTextPos{9002, 0}));
    EXPECT_EQ(store.OffsetOf({1, 3}), 6u);
    EXPECT_EQ(store.PosAtOffset(7), (TTextPos{2, 0}));
    const std::size_t count = store.CharacterCount();
    EXPECT_EQ(store.PosAtOffset(count), store.EndPos());
    EXPECT_EQ(store.OffsetOf(store.EndPos()), count);
    const TTextPos deep{8000, 7};
    EXPECT_EQ(store.PosAtOffset(store.OffsetOf(deep)), deep);
}

}  // namespace
