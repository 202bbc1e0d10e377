// The listing's text without Qt: lines as UTF-8 in blocks of about 64 KiB
// with one 32-bit end offset per line, appended and replaced in place, with
// places counted in UTF-16 units as the window and assistive tools count them.
// A replace hands back what it removed as blocks moved out of the text, so an
// undo record of a huge edit costs no copy.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A place between two characters: a line and a column in UTF-16 code units
// of that line's text.
struct TTextPos {
    std::size_t line = 0;
    long long column = 0;
    friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
};

// Answers whether an allocation of that many bytes can still be made.
using TFitsInMemory = std::function<bool(std::uint64_t)>;

// A block takes lines until its bytes or its line count would pass these; a
// longer line gets a block of its own. Small enough that rebuilding a block
// on a keystroke is quick, large enough that a run of millions of lines needs
// only a few thousand blocks.
inline constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
inline constexpr std::size_t kBlockLines = 4096;

// The fuzzer makes blocks tiny, so that a few lines already span many.
struct TBlockLimits {
    std::size_t bytes = kBlockBytes;
    std::size_t lines = kBlockLines;
};

// One run of whole lines: their UTF-8 bytes back to back and, per line, the
// offset just past its last byte; `longest` is the byte length of its
// longest line.
struct TLineBlock {
    std::string bytes;
    std::vector<std::uint32_t> ends;
    std::uint32_t longest = 0;
};

// At least one line, the lines separated by '\n' when read as text: the
// whole listing, the text an edit inserts, or the text it removed.
class TLineBlocks {
public:
    // One empty line.
    TLineBlocks();
    // Lines of a text separated by '\n'.
    static TLineBlocks FromUtf8(std::string_view text, TBlockLimits limits = {});

    std::size_t LineCount() const { return lineCount_; }
    bool IsOneEmptyLine() const { return lineCount_ == 1 && blocks_[0].bytes.empty(); }
    std::string_view LineBytes(std::size_t i) const;
    // The whole text, lines joined by '\n'.
    std::string Utf8() const;
    // UTF-8 bytes of lines [firstLine, endLine), line breaks not counted.
    std::uint64_t TotalBytes(std::size_t firstLine, std::size_t endLine) const;
    // Calls chunk with the bytes of lines [firstLine, endLine), each followed
    // by '\n', at most about one block at a time.
    void ForEachChunk(std::size_t firstLine, std::size_t endLine,
                      const std::function<void(std::string_view)>& chunk) const;

private:
    friend class TListingStore;
    friend class TBlockBuilder;

    std::size_t BlockOf(std::size_t line) const;
    std::size_t BlockEnd(std::size_t b) const { return firstLine_[b] + blocks_[b].ends.size(); }
    void Adopt(std::vector<TLineBlock> blocks, std::vector<std::size_t> firstLines);

    std::vector<TLineBlock> blocks_;
    // firstLine_[b] is the index of the first line of block b.
    std::vector<std::size_t> firstLine_;
    std::size_t lineCount_ = 0;
};

// UTF-16 code units of UTF-8 bytes, and the byte at which a UTF-16 column of
// a line starts.
std::size_t Utf16Units(std::string_view utf8);
std::size_t ByteOfColumn(std::string_view utf8, long long column);

// What appending a line needs, worked out once and used both to ask the
// memory budget and to append, so the two cannot disagree.
struct TAppendPlan {
    enum class TKind { kInPlace, kGrowLast, kNewBlock };
    TKind kind = TKind::kInPlace;
    // Bytes newly allocated; 0 when the line fits in the room already there.
    std::uint64_t bytes = 0;
    // The last line is empty and takes the text, rather than a new line.
    bool intoLastLine = false;
    bool growBlocks = false;
    bool growFirstLines = false;
};

// An edit as done: the text it removed (moved, not copied, where whole
// blocks went) and the place just after the text it inserted.
struct TReplaced {
    TLineBlocks removed;
    TTextPos end;
};

class TListingStore {
public:
    explicit TListingStore(TBlockLimits limits = {});

    // Afterwards one empty line, like an empty text editor.
    void Clear();
    // Adds a line the way a text area adds one: the text becomes the lines
    // before, then this line, then a line break, so the last line is always
    // the empty one after the break. Throws std::bad_alloc when it cannot
    // grow; the lines stay as they were.
    void AppendLine(std::string_view utf8);
    TAppendPlan PlanAppend(std::string_view utf8) const;

    // Replaces [from, to) by text; from and to must be places in the text
    // (see ClampPos) with from <= to. Throws EOutOfMemory when the blocks it
    // must build do not fit the budget, std::bad_alloc when an allocation
    // fails; either way nothing changed, text included. On success text's
    // blocks have moved into the store: it is left for destruction.
    TReplaced Replace(TTextPos from, TTextPos to, TLineBlocks&& text);

    const TLineBlocks& Lines() const { return lines_; }
    std::size_t LineCount() const { return lines_.LineCount(); }
    std::string_view LineBytes(std::size_t i) const { return lines_.LineBytes(i); }
    std::size_t LineUnits(std::size_t i) const { return Utf16Units(LineBytes(i)); }
    TTextPos EndPos() const;
    // The nearest place in the text: line and column clamped, and a column
    // inside a character beyond the basic plane moved to its start.
    TTextPos ClampPos(TTextPos pos) const;
    // The line with the most bytes.
    std::size_t LongestLine() const;

    // Places as assistive tools count them: UTF-16 code units from the start
    // of the text, each line break one unit. Counting walks the bytes once
    // after a change; nothing counts while nobody asks.
    std::size_t CharacterCount() const;
    std::size_t OffsetOf(TTextPos pos) const;
    TTextPos PosAtOffset(std::size_t offset) const;

    // Grows with every change of the text: a reader that lets events in
    // between its reads can tell whether the text stayed the same.
    std::uint64_t Version() const { return version_; }

    // Tests hand in a small budget; without one everything fits.
    void SetFitsInMemory(TFitsInMemory fits) { fits_ = std::move(fits); }
    // Throws EOutOfMemory when the budget refuses that many bytes.
    void CheckFits(std::uint64_t bytes) const;

private:
    void Changed();
    void CountUnits() const;

    TBlockLimits limits_;
    TLineBlocks lines_;
    TFitsInMemory fits_;
    mutable std::size_t longestLine_ = 0;
    mutable std::size_t longestBytes_ = 0;
    mutable bool longestKnown_ = true;
    // unitsBefore_[b]: UTF-16 units, line breaks included, before block b.
    mutable std::vector<std::size_t> unitsBefore_;
    mutable bool unitsCounted_ = false;
    std::uint64_t version_ = 0;
};
