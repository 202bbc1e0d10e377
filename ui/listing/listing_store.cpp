// Block storage of the listing: appends that grow the last block, replaces
// that rebuild only the blocks they touch and move whole blocks between the
// text and an edit's record (its places in UTF-16 units: listing_places.cpp).
#include "ui/listing/listing_store.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

#include "core/exceptions.h"

namespace {

// The longest line a block can hold: its end offset must fit 32 bits.
constexpr std::size_t kLongestLine = std::numeric_limits<std::uint32_t>::max() - kBlockBytes;

std::uint64_t BlockBytes(const TLineBlock& block) {
    return block.bytes.capacity() + block.ends.capacity() * sizeof(std::uint32_t);
}

// A block that is full gives back its unused room when it holds a page or
// more. A run's lines of some 25 bytes fill a block's 64 KiB of text with
// about 2,600 of its 4,096 ends; the 6 KiB left over in each block were
// 7 MB of the 231 MB that a detailed run of 10^6 steps held at its end.
constexpr std::size_t kRoomWorthReturning = 4096;

bool WorthShrinking(std::size_t unusedBytes) {
    return unusedBytes >= kRoomWorthReturning;
}

// Bytes that shrinking a full block allocates for a moment: the copies.
std::uint64_t ShrinkBytes(const TLineBlock& block) {
    std::uint64_t bytes = 0;
    if (WorthShrinking(block.bytes.capacity() - block.bytes.size()))
        bytes += block.bytes.size() + 1;
    if (WorthShrinking((block.ends.capacity() - block.ends.size()) * sizeof(std::uint32_t)))
        bytes += block.ends.size() * sizeof(std::uint32_t);
    return bytes;
}

// A copy that cannot be made leaves the room where it is.
void Shrink(TLineBlock& block) {
    try {
        if (WorthShrinking(block.bytes.capacity() - block.bytes.size()))
            block.bytes.shrink_to_fit();
        if (WorthShrinking((block.ends.capacity() - block.ends.size()) * sizeof(std::uint32_t)))
            block.ends.shrink_to_fit();
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

// Builds the blocks of a stretch of lines from copied lines and from whole
// blocks moved out of another text. Everything that allocates happens before
// Commit, which only moves, so a failure leaves both texts as they were.
class TBlockBuilder {
public:
    // A roomy builder gives each new block room for a full block at once, so
    // that growing it later never holds two copies; a tight one (for edit
    // records) keeps only what the lines need.
    TBlockBuilder(TBlockLimits limits, bool roomy) : limits_(limits), roomy_(roomy) {}

    void AddLine(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        const std::size_t size = a.size() + b.size() + c.size();
        if (size > kLongestLine)
            throw std::bad_alloc();
        if (pieces_.empty() || pieces_.back().moved != nullptr ||
            pieces_.back().fresh.bytes.size() + size > limits_.bytes ||
            pieces_.back().fresh.ends.size() >= limits_.lines) {
            TPiece piece;
            if (roomy_) {
                piece.fresh.bytes.reserve(std::max(limits_.bytes, size));
                piece.fresh.ends.reserve(limits_.lines);
            }
            pieces_.push_back(std::move(piece));
        }
        TLineBlock& block = pieces_.back().fresh;
        block.bytes.append(a).append(b).append(c);
        block.ends.push_back(static_cast<std::uint32_t>(block.bytes.size()));
        block.longest = std::max(block.longest, static_cast<std::uint32_t>(size));
    }

    // Lines [first, end) of source; with move, every block lying wholly
    // inside goes over as it is.
    void AddLines(TLineBlocks& source, std::size_t first, std::size_t end, bool move) {
        for (std::size_t line = first; line < end;) {
            const std::size_t b = source.BlockOf(line);
            const std::size_t blockEnd = source.BlockEnd(b);
            if (move && line == source.firstLine_[b] && blockEnd <= end) {
                pieces_.push_back({TLineBlock{}, &source.blocks_[b]});
                line = blockEnd;
                continue;
            }
            for (const std::size_t stop = std::min(end, blockEnd); line < stop; ++line)
                AddLine(source.LineBytes(line));
        }
    }

    std::size_t BlockCount() const { return pieces_.size(); }

    // The last allocations: the tight blocks shrink to their size, and the
    // vectors that Commit fills get their room.
    void Prepare() {
        for (TPiece& piece : pieces_) {
            if (!roomy_ && piece.moved == nullptr) {
                piece.fresh.bytes.shrink_to_fit();
                piece.fresh.ends.shrink_to_fit();
            }
        }
        blocks_.reserve(pieces_.size());
        firstLines_.reserve(pieces_.size());
    }

    std::vector<TLineBlock> CommitBlocks() noexcept {
        for (TPiece& piece : pieces_)
            blocks_.push_back(std::move(piece.moved != nullptr ? *piece.moved : piece.fresh));
        return std::move(blocks_);
    }

    TLineBlocks Commit() noexcept {
        TLineBlocks lines;
        lines.Adopt(CommitBlocks(), std::move(firstLines_));
        return lines;
    }

private:
    struct TPiece {
        TLineBlock fresh;
        TLineBlock* moved = nullptr;
    };
    TBlockLimits limits_;
    bool roomy_;
    std::vector<TPiece> pieces_;
    std::vector<TLineBlock> blocks_;
    std::vector<std::size_t> firstLines_;
};

// ---- lines in blocks

TLineBlocks::TLineBlocks() : blocks_(1), firstLine_(1, 0), lineCount_(1) {
    blocks_[0].ends.push_back(0);
}

TLineBlocks TLineBlocks::FromUtf8(std::string_view text, TBlockLimits limits) {
    TBlockBuilder builder(limits, false);
    for (std::size_t pos = 0;;) {
        const std::size_t brk = text.find('\n', pos);
        if (brk == std::string_view::npos) {
            builder.AddLine(text.substr(pos));
            break;
        }
        builder.AddLine(text.substr(pos, brk - pos));
        pos = brk + 1;
    }
    builder.Prepare();
    return builder.Commit();
}

void TLineBlocks::Adopt(std::vector<TLineBlock> blocks, std::vector<std::size_t> firstLines) {
    // firstLines has room for one entry per block: nothing here allocates.
    firstLines.clear();
    std::size_t line = 0;
    for (const TLineBlock& block : blocks) {
        firstLines.push_back(line);
        line += block.ends.size();
    }
    blocks_ = std::move(blocks);
    firstLine_ = std::move(firstLines);
    lineCount_ = line;
}

std::size_t TLineBlocks::BlockOf(std::size_t line) const {
    if (line >= firstLine_.back())
        return firstLine_.size() - 1;
    const auto it = std::upper_bound(firstLine_.begin(), firstLine_.end(), line);
    return static_cast<std::size_t>(it - firstLine_.begin()) - 1;
}

std::string_view TLineBlocks::LineBytes(std::size_t i) const {
    const std::size_t b = BlockOf(i);
    const TLineBlock& block = blocks_[b];
    const std::size_t local = i - firstLine_[b];
    const std::size_t start = local == 0 ? 0 : block.ends[local - 1];
    return {block.bytes.data() + start, block.ends[local] - start};
}

std::string TLineBlocks::Utf8() const {
    std::string text;
    ForEachChunk(0, lineCount_, [&](std::string_view chunk) { text.append(chunk); });
    text.pop_back();
    return text;
}

std::uint64_t TLineBlocks::TotalBytes(std::size_t firstLine, std::size_t endLine) const {
    std::uint64_t total = 0;
    for (std::size_t b = BlockOf(firstLine); b < blocks_.size() && firstLine_[b] < endLine; ++b) {
        const TLineBlock& block = blocks_[b];
        const std::size_t from = std::max(firstLine, firstLine_[b]) - firstLine_[b];
        const std::size_t to = std::min(endLine - firstLine_[b], block.ends.size());
        const std::size_t start = from == 0 ? 0 : block.ends[from - 1];
        total += block.ends[to - 1] - start;
    }
    return total;
}

void TLineBlocks::ForEachChunk(std::size_t firstLine, std::size_t endLine,
                               const std::function<void(std::string_view)>& chunk) const {
    std::string lines;
    for (std::size_t line = firstLine; line < endLine;) {
        const std::size_t b = BlockOf(line);
        const TLineBlock& block = blocks_[b];
        const std::size_t end = std::min(endLine - firstLine_[b], block.ends.size());
        lines.clear();
        for (std::size_t i = line - firstLine_[b]; i < end; ++i) {
            const std::size_t start = i == 0 ? 0 : block.ends[i - 1];
            lines.append(block.bytes, start, block.ends[i] - start);
            lines += '\n';
        }
        chunk(lines);
        line = firstLine_[b] + end;
    }
}

// ---- the store

TListingStore::TListingStore(TBlockLimits limits) : limits_(limits) {
    Clear();
}

void TListingStore::Clear() {
    TLineBlocks fresh;
    fresh.blocks_[0].bytes.reserve(limits_.bytes);
    fresh.blocks_[0].ends.reserve(limits_.lines);
    lines_ = std::move(fresh);
    Changed();
}

void TListingStore::Changed() {
    ++version_;
    longestKnown_ = false;
    unitsCounted_ = false;
}

void TListingStore::CheckFits(std::uint64_t bytes) const {
    if (fits_ && !fits_(bytes))
        throw EOutOfMemory();
}

TAppendPlan TListingStore::PlanAppend(std::string_view utf8) const {
    const std::vector<TLineBlock>& blocks = lines_.blocks_;
    const TLineBlock& last = blocks.back();
    const std::size_t lastStart = last.ends.size() > 1 ? last.ends[last.ends.size() - 2] : 0;
    TAppendPlan plan;
    plan.intoLastLine = last.ends.back() == lastStart;
    const std::size_t newEnds = plan.intoLastLine ? 1 : 2;
    if (last.bytes.size() + utf8.size() <= last.bytes.capacity() &&
        last.ends.size() + newEnds <= last.ends.capacity())
        return plan;
    if (plan.intoLastLine && last.ends.size() == 1) {
        // A block holding only the empty last line grows in place: there is
        // nothing in it to copy.
        plan.kind = TAppendPlan::TKind::kGrowLast;
        // A string's room holds one byte more, for its terminating zero.
        plan.bytes = utf8.size() + 1 + (1 + newEnds) * sizeof(std::uint32_t);
        return plan;
    }
    plan.kind = TAppendPlan::TKind::kNewBlock;
    plan.bytes = std::max(limits_.bytes, utf8.size()) + 1 + limits_.lines * sizeof(std::uint32_t) +
                 ShrinkBytes(last);
    plan.growBlocks = blocks.size() == blocks.capacity();
    if (plan.growBlocks)
        plan.bytes += 2 * blocks.capacity() * sizeof(TLineBlock);
    plan.growFirstLines = lines_.firstLine_.size() == lines_.firstLine_.capacity();
    if (plan.growFirstLines)
        plan.bytes += 2 * lines_.firstLine_.capacity() * sizeof(std::size_t);
    return plan;
}

void TListingStore::AppendLine(std::string_view utf8) {
    if (utf8.size() > kLongestLine)
        throw std::bad_alloc();
    const TAppendPlan plan = PlanAppend(utf8);
    std::vector<TLineBlock>& blocks = lines_.blocks_;
    bool intoLastLine = plan.intoLastLine;
    if (plan.kind == TAppendPlan::TKind::kGrowLast) {
        blocks.back().bytes.reserve(utf8.size());
        blocks.back().ends.reserve(1 + (intoLastLine ? 1 : 2));
    } else if (plan.kind == TAppendPlan::TKind::kNewBlock) {
        // The full block shrinks first, so that the room it gives back can
        // serve the fresh one. Everything that can throw comes next, so that
        // a failure leaves every line as it was.
        Shrink(blocks.back());
        TLineBlock fresh;
        fresh.bytes.reserve(std::max(limits_.bytes, utf8.size()));
        fresh.ends.reserve(limits_.lines);
        if (plan.growBlocks)
            blocks.reserve(2 * blocks.size());
        if (plan.growFirstLines)
            lines_.firstLine_.reserve(2 * lines_.firstLine_.size());
        // The empty last line moves to the new block, where the new text goes.
        if (intoLastLine) {
            blocks.back().ends.pop_back();
            --lines_.lineCount_;
        }
        lines_.firstLine_.push_back(lines_.lineCount_);
        fresh.ends.push_back(0);
        blocks.push_back(std::move(fresh));
        ++lines_.lineCount_;
        intoLastLine = true;
    }
    TLineBlock& last = blocks.back();
    if (!intoLastLine) {
        // Text typed into the last line stays a line of its own.
        last.ends.push_back(static_cast<std::uint32_t>(last.bytes.size()));
        ++lines_.lineCount_;
    }
    last.bytes.append(utf8);
    const auto end = static_cast<std::uint32_t>(last.bytes.size());
    last.ends.back() = end;
    last.ends.push_back(end);
    ++lines_.lineCount_;
    last.longest = std::max(last.longest, static_cast<std::uint32_t>(utf8.size()));
    // Known bytes, not a search per line: this runs for every line of a run.
    if (longestKnown_ && utf8.size() > longestBytes_) {
        longestLine_ = lines_.lineCount_ - 2;
        longestBytes_ = utf8.size();
    }
    unitsCounted_ = false;
    ++version_;
}

TReplaced TListingStore::Replace(TTextPos from, TTextPos to, TLineBlocks&& text) {
    TLineBlocks& lines = lines_;
    const std::string_view fromLine = lines.LineBytes(from.line);
    const std::string_view toLine = lines.LineBytes(to.line);
    const std::size_t fromByte = ByteOfColumn(fromLine, from.column);
    const std::size_t toByte = ByteOfColumn(toLine, to.column);
    const std::size_t bFirst = lines.BlockOf(from.line);
    const std::size_t bLast = lines.BlockOf(to.line);
    const std::size_t n = text.LineCount();

    // Copied: the two edge blocks of the text and of the inserted lines, the
    // edges of the removed stretch, and the block lists. Whole blocks move.
    const std::uint64_t copied = BlockBytes(lines.blocks_[bFirst]) +
                                 BlockBytes(lines.blocks_[bLast]) +
                                 BlockBytes(text.blocks_.front()) + BlockBytes(text.blocks_.back());
    const std::uint64_t lists = (lines.blocks_.size() + text.blocks_.size() + 8) *
                                (sizeof(TLineBlock) + sizeof(std::size_t));
    CheckFits(2 * copied + 4 * (limits_.bytes + limits_.lines * sizeof(std::uint32_t)) + 2 * lists);

    const TTextPos end =
        n == 1 ? TTextPos{from.line,
                          from.column + static_cast<long long>(Utf16Units(text.LineBytes(0)))}
               : TTextPos{from.line + n - 1,
                          static_cast<long long>(Utf16Units(text.LineBytes(n - 1)))};

    // The new blocks in place of bFirst..bLast: the untouched head of the
    // first, the new lines, the untouched tail of the last.
    TBlockBuilder region(limits_, true);
    region.AddLines(lines, lines.firstLine_[bFirst], from.line, false);
    const std::string_view prefix = fromLine.substr(0, fromByte);
    const std::string_view suffix = toLine.substr(toByte);
    if (n == 1) {
        region.AddLine(prefix, text.LineBytes(0), suffix);
    } else {
        region.AddLine(prefix, text.LineBytes(0));
        region.AddLines(text, 1, n - 1, true);
        region.AddLine(text.LineBytes(n - 1), suffix);
    }
    region.AddLines(lines, to.line + 1, lines.BlockEnd(bLast), false);

    TBlockBuilder removed(limits_, false);
    if (from.line == to.line) {
        removed.AddLine(fromLine.substr(fromByte, toByte - fromByte));
    } else {
        removed.AddLine(fromLine.substr(fromByte));
        removed.AddLines(lines, from.line + 1, to.line, true);
        removed.AddLine(toLine.substr(0, toByte));
    }

    region.Prepare();
    removed.Prepare();
    std::vector<TLineBlock> blocks;
    blocks.reserve(lines.blocks_.size() - (bLast - bFirst + 1) + region.BlockCount());
    std::vector<std::size_t> firstLines;
    firstLines.reserve(blocks.capacity());

    // Nothing below throws: moves only, into reserved room.
    std::vector<TLineBlock> built = region.CommitBlocks();
    TReplaced result{removed.Commit(), end};
    for (std::size_t b = 0; b < bFirst; ++b)
        blocks.push_back(std::move(lines.blocks_[b]));
    std::move(built.begin(), built.end(), std::back_inserter(blocks));
    for (std::size_t b = bLast + 1; b < lines.blocks_.size(); ++b)
        blocks.push_back(std::move(lines.blocks_[b]));
    lines.Adopt(std::move(blocks), std::move(firstLines));
    Changed();
    return result;
}

std::size_t TListingStore::LongestLine() const {
    if (!longestKnown_) {
        const std::vector<TLineBlock>& blocks = lines_.blocks_;
        std::size_t best = 0;
        for (std::size_t b = 1; b < blocks.size(); ++b)
            if (blocks[b].longest > blocks[best].longest)
                best = b;
        const std::vector<std::uint32_t>& ends = blocks[best].ends;
        std::size_t local = 0;
        for (std::size_t i = 0, start = 0; i < ends.size(); start = ends[i++]) {
            if (ends[i] - start == blocks[best].longest) {
                local = i;
                break;
            }
        }
        longestLine_ = lines_.firstLine_[best] + local;
        longestBytes_ = blocks[best].longest;
        longestKnown_ = true;
    }
    return longestLine_;
}
