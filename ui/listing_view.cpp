// The listing area: block storage of the lines, painting of the visible ones,
// and the keys and clicks of a plain text area.
#include "ui/listing_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "core/exceptions.h"
#include "core/memory_budget.h"
#include "ui/error_box.h"

namespace {

// A block takes lines until its bytes or its line count would pass these; a
// longer line gets a block of its own. Small enough that rebuilding a block
// on a keystroke is quick, large enough that a run of millions of lines needs
// only a few thousand blocks.
constexpr std::size_t kBlockBytes = std::size_t{64} << 10;
// With 64 KiB of bytes per block, lines averaging 16 bytes reach both limits together (65,536 /
// 4,096 = 16); shorter lines reach this one first. It also bounds how many lines a search or a
// rebuild inside one block has to walk.
constexpr std::size_t kBlockLines = 4096;
// Lines up to this many UTF-16 units are shaped whole for measuring and
// drawing; longer ones are measured per character and drawn in part.
constexpr qsizetype kShapedLine = 2000;
// Room left of the text and after the widest line, in pixels.
constexpr int kMargin = 2;
// Undo remembers this many edits, each removing at most this many bytes.
constexpr std::size_t kUndoSteps = 100;
// That is 16,777,216 bytes. ReplaceText compares it with the full bytes of the lines a multi-line
// edit touches, not just the selected part of them; an edit inside one line is not measured
// against it.
constexpr std::uint64_t kUndoBytes = std::uint64_t{16} << 20;

// True when place i would split a surrogate pair, that is, when it lies between the two halves of
// one character. Both ends of the text answer false, so a column at the line's end may be passed
// in.
bool IsLowSurrogateAt(const QString& text, qsizetype i) {
    return i > 0 && i < text.size() && text.at(i).isLowSurrogate() &&
           text.at(i - 1).isHighSurrogate();
}

// Lines of a text as a user or another program hands it over: every kind of
// line break becomes '\n'.
QString NormalizeBreaks(const QString& text) {
    QString result = text;
    // The pair has to go first: were the lone '\r' replaced before it, "\r\n" would become two
    // line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    result.replace(QChar(QChar::LineSeparator), QChar('\n'));
    result.replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
    return result;
}

// Ctrl+Y and Ctrl+Shift+Z redo whatever the desktop's key scheme says.
bool IsRedoKey(const QKeyEvent* e) {
    // The keypad flag is masked out because the comparisons below ask for exact modifiers.
    const auto modifiers = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
           (e->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Looks at one UTF-16 unit at a time. Punctuation separates words, so "4,5" is two words with a
// comma between them, while "a_1" is one.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QChar('_');
}

// Declared ahead because the constructor installs it, while its body needs the accessible class
// defined at the end.
QAccessibleInterface* ListingAccessibleFactory(const QString& className, QObject* object);

}  // namespace

TListingView::TListingView(QWidget* parent)
    : QAbstractScrollArea(parent),
      fitsInMemory_([](std::uint64_t bytes) { return FitsInMemory(bytes); }) {
    // Bars that are always shown keep the viewport's size independent of the text, so setting new
    // ranges does not in turn resize the viewport.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt delivers no input method events to the widget.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // The window names the control; assistive tools find it by that name.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        // A name already set is kept, so a later change of the object name does not replace it.
        if (accessibleName().isEmpty())
            setAccessibleName(name);
    });
    // The static's initializer runs once per process, so a second view does not install the
    // factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ListingAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The order matters: SyncScrollBars measures a line, and there is no line to measure until
    // ResetText has made the first block.
    ResetText();
    SyncScrollBars();
}

TListingView::~TListingView() = default;

// ---- storage

void TListingView::ResetText() {
    // Builds the replacement block with its full room before touching the old ones, so a failed
    // reserve here leaves the old lines in place. The swap then hands the old blocks to the local
    // vector, which frees them on return.
    std::vector<TBlock> fresh(1);
    fresh[0].bytes.reserve(kBlockBytes);
    fresh[0].ends.reserve(kBlockLines);
    // `ends` holds one entry per line: the offset in `bytes` where that line stops. A single 0 is
    // therefore one empty line, which keeps the rule that the view has at least one line and every
    // block holds at least one.
    fresh[0].ends.push_back(0);
    blocks_.swap(fresh);
    firstLine_.assign(1, 0);
    lineCount_ = 1;
    longestLine_ = 0;
    longestBytes_ = 0;
    // -1 means not measured yet; SyncScrollBars measures the longest line when it finds this.
    longestWidth_ = -1;
    widestSeen_ = 0;
    unitsCounted_ = false;
}

std::size_t TListingView::BlockOf(std::size_t line) const {
    if (line >= firstLine_.back())
        return firstLine_.size() - 1;
    const auto it = std::upper_bound(firstLine_.begin(), firstLine_.end(), line);
    return static_cast<std::size_t>(it - firstLine_.begin()) - 1;
}

// The line must exist. The result points into the block's own storage, so it holds only until the
// blocks are next changed.
std::string_view TListingView::LineBytes(std::size_t i) const {
    const std::size_t b = BlockOf(i);
    const TBlock& block = blocks_[b];
    const std::size_t local = i - firstLine_[b];
    const std::size_t start = local == 0 ? 0 : block.ends[local - 1];
    return {block.bytes.data() + start, block.ends[local] - start};
}

// Bytes of the lines in [firstLine, endLine), line breaks not counted. It subtracts two ends per
// block instead of visiting each line, so the cost grows with the number of blocks.
std::uint64_t TListingView::TotalBytes(std::size_t firstLine, std::size_t endLine) const {
    std::uint64_t total = 0;
    for (std::size_t b = BlockOf(firstLine); b < blocks_.size() && firstLine_[b] < endLine; ++b) {
        const TBlock& block = blocks_[b];
        const std::size_t from = std::max(firstLine, firstLine_[b]) - firstLine_[b];
        // The loop condition keeps firstLine_[b] below endLine, so `to` is at least 1 and `to - 1`
        // below cannot wrap.
        const std::size_t to = std::min(endLine - firstLine_[b], block.ends.size());
        const std::size_t start = from == 0 ? 0 : block.ends[from - 1];
        total += block.ends[to - 1] - start;
    }
    return total;
}

// Bytes stand in for pixels here, because measuring each appended line would be far too slow. Just
// the record holder is measured, later, by SyncScrollBars; a line with fewer bytes but a greater
// width is caught when it is painted or holds the caret. On a tie the earlier line stays.
void TListingView::NoteLineLength(std::size_t line, std::size_t bytes) {
    if (bytes > longestBytes_) {
        longestBytes_ = bytes;
        longestLine_ = line;
        longestWidth_ = -1;
    }
}

std::uint64_t TListingView::AppendGrowthBytes(std::string_view utf8) const {
    const TBlock& last = blocks_.back();
    // The start of the block's last line: the end of the line before it, or 0 when it is the
    // block's first.
    const std::size_t lastStart = last.ends.size() > 1 ? last.ends[last.ends.size() - 2] : 0;
    const bool lastEmpty = last.ends.back() == lastStart;
    // An empty last line takes the new text itself and needs one more end, for the empty line that
    // follows. A last line with text in it stays, so both the new line and the empty one need an
    // end.
    const std::size_t newEnds = lastEmpty ? 1 : 2;
    if (last.bytes.size() + utf8.size() <= last.bytes.capacity() &&
        last.ends.size() + newEnds <= last.ends.capacity())
        return 0;
    // Mirrors the case in AppendLine where a block with nothing in it grows in place instead of
    // being left behind.
    if (lastEmpty && last.ends.size() == 1)
        return utf8.size() + newEnds * sizeof(std::uint32_t);
    // The cost of a fresh block: its bytes, at least a full block's worth, and its table of ends.
    // The two checks below add the tables that list the blocks when those are full and must
    // double.
    std::uint64_t bytes = std::max(kBlockBytes, utf8.size()) + kBlockLines * sizeof(std::uint32_t);
    if (blocks_.size() == blocks_.capacity())
        bytes += 2 * blocks_.capacity() * sizeof(TBlock);
    if (firstLine_.size() == firstLine_.capacity())
        bytes += 2 * firstLine_.capacity() * sizeof(std::size_t);
    return bytes;
}

void TListingView::AppendLine(std::string_view utf8) {
    // Ends are 32-bit offsets, so a line of nearly 4 GiB is refused in the same way as a failed
    // allocation, before anything is changed.
    if (utf8.size() > std::numeric_limits<std::uint32_t>::max() - kBlockBytes)
        throw std::bad_alloc();
    TBlock* last = &blocks_.back();
    const std::size_t lastStart = last->ends.size() > 1 ? last->ends[last->ends.size() - 2] : 0;
    bool lastEmpty = last->ends.back() == lastStart;
    const std::size_t newEnds = lastEmpty ? 1 : 2;
    if (last->bytes.size() + utf8.size() > last->bytes.capacity() ||
        last->ends.size() + newEnds > last->ends.capacity()) {
        // AppendGrowthBytes makes the same choices on the same conditions; a change to one must be
        // made in the other, or the budget is asked about the wrong amount.
        if (lastEmpty && last->ends.size() == 1) {
            // A block holding only the empty last line grows in place: there
            // is nothing in it to copy.
            last->bytes.reserve(utf8.size());
            last->ends.reserve(1 + newEnds);
        } else {
            // Everything that can throw comes first, so that a failure leaves
            // every line as it was.
            TBlock fresh;
            fresh.bytes.reserve(std::max(kBlockBytes, utf8.size()));
            fresh.ends.reserve(kBlockLines);
            // Growing the table here means the push_back below finds room and cannot fail after
            // the last line has been moved.
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(2 * blocks_.size());
            if (firstLine_.size() == firstLine_.capacity())
                firstLine_.reserve(2 * firstLine_.size());
            // The reserve may have moved the blocks.
            last = &blocks_.back();
            // The empty last line moves to the new block, where the new text goes.
            if (lastEmpty) {
                // The old block keeps at least one line, because a block holding just the empty
                // line was dealt with above.
                last->ends.pop_back();
                --lineCount_;
            }
            firstLine_.push_back(lineCount_);
            blocks_.push_back(std::move(fresh));
            last = &blocks_.back();
            // The empty line taken off the old block, or a new one after a last line with text.
            // Either way the code below finds an empty last line to fill.
            last->ends.push_back(0);
            ++lineCount_;
            lastEmpty = true;
        }
    }
    if (!lastEmpty) {
        // Text typed into the last line stays a line of its own.
        last->ends.push_back(static_cast<std::uint32_t>(last->bytes.size()));
        ++lineCount_;
    }
    // The room was checked or reserved above, so neither this nor the new end below has to
    // reallocate.
    last->bytes.append(utf8);
    const auto end = static_cast<std::uint32_t>(last->bytes.size());
    // The empty last line becomes the appended one, and a second, equal end makes the new empty
    // line after it. From ends {0}, appending "abc" gives {3, 3}, and then "de" gives {3, 5, 5}.
    last->ends.back() = end;
    last->ends.push_back(end);
    ++lineCount_;
    // The new text is the last line but one, as the empty line now follows it.
    NoteLineLength(lineCount_ - 2, utf8.size());
    unitsCounted_ = false;
    // Nothing is measured or laid out here, so a burst of appended lines costs one update of the
    // scroll bars.
    ScheduleSync();
}

// Replaces `count` lines from `first` on with the lines of utf8, split at '\n'. `count` must be at
// least 1. Text without a break gives one line, even when it is empty, so the view cannot end up
// with no lines. Just the blocks that hold replaced lines are rebuilt; the others are moved over
// whole, and the old blocks stay untouched until the new ones are complete.
void TListingView::ReplaceLines(std::size_t first, std::size_t count, std::string_view utf8) {
    const std::size_t bFirst = BlockOf(first);
    const std::size_t bLast = BlockOf(first + count - 1);
    // How many lines of the first block stay in front of the edit; `afterEnd` is the place inside
    // the last block where its untouched lines begin.
    const std::size_t keptBefore = first - firstLine_[bFirst];
    const std::size_t afterEnd = first + count - firstLine_[bLast];

    // The lines of the new blocks: the untouched head of the first block, the
    // new lines, the untouched tail of the last block.
    const TBlock& head = blocks_[bFirst];
    // Head and tail are the same block when the edit lies within one block. That is fine, as both
    // are only read.
    const TBlock& tail = blocks_[bLast];

    // Each new block takes room for a full block at once, so that growing
    // it never holds two copies and its capacity stays near its size.
    std::vector<TBlock> built;
    std::size_t newLines = 0;
    auto addLine = [&](std::string_view line) {
        if (line.size() > std::numeric_limits<std::uint32_t>::max() - kBlockBytes)
            throw std::bad_alloc();
        // Starts a new block when the line would pass either limit. A line longer than a block
        // finds no room beside others and so gets one of its own.
        if (built.empty() || built.back().bytes.size() + line.size() > kBlockBytes ||
            built.back().ends.size() >= kBlockLines) {
            TBlock fresh;
            fresh.bytes.reserve(std::max(kBlockBytes, line.size()));
            fresh.ends.reserve(kBlockLines);
            built.push_back(std::move(fresh));
        }
        TBlock& block = built.back();
        block.bytes.append(line);
        block.ends.push_back(static_cast<std::uint32_t>(block.bytes.size()));
        // The number the line will have once the blocks are swapped in.
        NoteLineLength(firstLine_[bFirst] + newLines, line.size());
        ++newLines;
    };
    for (std::size_t i = 0; i < keptBefore; ++i) {
        const std::size_t start = i == 0 ? 0 : head.ends[i - 1];
        addLine({head.bytes.data() + start, head.ends[i] - start});
    }
    // Each break closes a line and whatever follows the last break is a line too: "a\nb" gives "a"
    // and "b", and "a\n" gives "a" and an empty line.
    for (std::size_t pos = 0;;) {
        const std::size_t brk = utf8.find('\n', pos);
        if (brk == std::string_view::npos) {
            addLine(utf8.substr(pos));
            break;
        }
        addLine(utf8.substr(pos, brk - pos));
        pos = brk + 1;
    }
    for (std::size_t i = afterEnd; i < tail.ends.size(); ++i) {
        // No test for index 0 is needed: the last replaced line lies in this block, so afterEnd is
        // at least 1.
        const std::size_t start = tail.ends[i - 1];
        addLine({tail.bytes.data() + start, tail.ends[i] - start});
    }

    // Counts every line of the rebuilt blocks, kept ones included, because newLines counts the
    // kept ones too. In a block of 100 lines where 2 become 3, 100 are removed and 101 added, so
    // the total grows by one.
    const std::size_t removedLines =
        (bLast + 1 < firstLine_.size() ? firstLine_[bLast + 1] : lineCount_) - firstLine_[bFirst];
    std::vector<TBlock> blocks;
    blocks.reserve(blocks_.size() - (bLast - bFirst + 1) + built.size());
    std::vector<std::size_t> firstLines;
    firstLines.reserve(blocks.capacity());
    // Nothing below throws: moves only, into reserved room.
    for (std::size_t b = 0; b < bFirst; ++b)
        blocks.push_back(std::move(blocks_[b]));
    std::move(built.begin(), built.end(), std::back_inserter(blocks));
    for (std::size_t b = bLast + 1; b < blocks_.size(); ++b)
        blocks.push_back(std::move(blocks_[b]));
    // Line numbers after the edit may all have shifted, so each block's first line is counted
    // afresh. This walks the blocks, not the lines.
    std::size_t line = 0;
    for (const TBlock& block : blocks) {
        firstLines.push_back(line);
        line += block.ends.size();
    }
    blocks_.swap(blocks);
    firstLine_.swap(firstLines);
    unitsCounted_ = false;
    lineCount_ = lineCount_ - removedLines + newLines;
    // The record names a line that no longer exists, so the search for the longest starts over
    // with the lines noted from now on.
    if (longestLine_ >= lineCount_) {
        longestLine_ = 0;
        longestBytes_ = 0;
    }
}

std::size_t TListingView::LineCount() const {
    return lineCount_;
}

QString TListingView::LineText(std::size_t i) const {
    // A number past the end reads as an empty string.
    if (i >= lineCount_)
        return {};
    const std::string_view bytes = LineBytes(i);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void TListingView::Clear() {
    ResetText();
    caret_ = {};
    anchor_ = {};
    goalX_ = -1;
    selectingWithMouse_ = false;
    dragScrollTimer_.stop();
    // The stored edits name places in the text that is gone, so they cannot be applied to the new
    // one.
    undo_.clear();
    redo_.clear();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    ScheduleSync();
}

void TListingView::SetFitsInMemory(TFitsInMemory fits) {
    fitsInMemory_ = std::move(fits);
}

void TListingView::CheckFits(std::uint64_t bytes) const {
    // An empty function sets no limit.
    if (fitsInMemory_ && !fitsInMemory_(bytes))
        throw EOutOfMemory();
}

// ---- offsets for assistive tools

namespace {

// UTF-16 code units of UTF-8 bytes: one per character, two for those beyond
// the basic plane (four-byte sequences).
std::size_t Utf16Units(std::string_view bytes) {
    std::size_t units = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts
        // once, at its lead byte.
        if ((b & 0xC0) != 0x80)
            ++units;
        // A lead byte of 0xF0 or more opens a four-byte sequence, which takes a surrogate pair:
        // one unit was counted above and this is the second.
        if (b >= 0xF0)
            ++units;
    }
    return units;
}

}  // namespace

// Fills unitsBefore_ with the number of units in front of each block, counting one break per line,
// and the total as a last extra entry. It reads the whole text, so it runs on the first question
// after a change; whatever changes the lines must clear unitsCounted_.
void TListingView::CountUnits() const {
    if (unitsCounted_)
        return;
    unitsBefore_.assign(blocks_.size() + 1, 0);
    for (std::size_t b = 0; b < blocks_.size(); ++b)
        unitsBefore_[b + 1] =
            unitsBefore_[b] + Utf16Units(blocks_[b].bytes) + blocks_[b].ends.size();
    unitsCounted_ = true;
}

std::size_t TListingView::CharacterCount() const {
    CountUnits();
    // Every line but the last ends in a break.
    return unitsBefore_.back() - 1;
}

std::size_t TListingView::OffsetOf(TTextPos pos) const {
    pos = ClampPos(pos);
    CountUnits();
    const std::size_t b = BlockOf(pos.line);
    const TBlock& block = blocks_[b];
    const std::size_t local = pos.line - firstLine_[b];
    const std::size_t start = local == 0 ? 0 : block.ends[local - 1];
    return unitsBefore_[b] + Utf16Units({block.bytes.data(), start}) + local +
           static_cast<std::size_t>(pos.column);
}

// The reverse of OffsetOf: a binary search for the block, then a walk over its lines. Offsets past
// the end give the end of the text.
TListingView::TTextPos TListingView::PosAtOffset(std::size_t offset) const {
    CountUnits();
    offset = std::min(offset, CharacterCount());
    // The final entry, the total, is left out of the search, so the block found exists even for
    // the last offset. The first entry is 0, so the step back by one stays in range.
    const auto it = std::upper_bound(unitsBefore_.begin(), unitsBefore_.end() - 1, offset);
    const auto b = static_cast<std::size_t>(it - unitsBefore_.begin()) - 1;
    const TBlock& block = blocks_[b];
    std::size_t left = offset - unitsBefore_[b];
    for (std::size_t i = 0; i < block.ends.size(); ++i) {
        const std::size_t start = i == 0 ? 0 : block.ends[i - 1];
        const std::size_t units = Utf16Units({block.bytes.data() + start, block.ends[i] - start});
        if (left <= units || i + 1 == block.ends.size())
            return ClampPos({firstLine_[b] + i, static_cast<qsizetype>(left)});
        left -= units + 1;
    }
    return ClampPos({firstLine_[b], 0});
}

QRect TListingView::CharacterRect(TTextPos pos) const {
    pos = ClampPos(pos);
    const QString text = LineText(pos.line);
    const int x = TextX(pos.line, pos.column);
    // At the end of a line there is no character to measure, so a blank's width stands for the
    // break.
    const int width = pos.column < text.size() ? CharAdvance(text, pos.column)
                                               : fontMetrics().horizontalAdvance(QChar(' '));
    // Counted from the top visible line, so a line above the view gets a negative y.
    const long long row = static_cast<long long>(pos.line) - verticalScrollBar()->value();
    return {x, static_cast<int>(row) * LineHeight(), width, LineHeight()};
}

// ---- text between two places

QString TListingView::TextBetween(TTextPos from, TTextPos to) const {
    // `from` must not come after `to`. Text within one line is taken straight from that line,
    // without asking the budget.
    if (from.line == to.line)
        return LineText(from.line).mid(from.column, to.column - from.column);
    // UTF-16 never needs more code units than UTF-8 has bytes, so this bounds
    // the string; with the conversion buffer of one block it is all we build.
    const std::uint64_t units = TotalBytes(from.line, to.line + 1) + (to.line - from.line);
    // Two bytes per unit for the string, and 128 KiB for the chunk and its converted form.
    CheckFits(units * sizeof(QChar) + 2 * kBlockBytes);
    try {
        QString text;
        // With all the room reserved, the appends below do not have to grow the string, which
        // would hold two copies of it for a moment.
        text.reserve(static_cast<qsizetype>(units));
        text += LineText(from.line).mid(from.column);
        text += QChar('\n');
        std::string chunk;
        // The lines between the first and the last go over whole, gathered per block, so there is
        // one conversion for up to thousands of lines instead of one for each.
        for (std::size_t line = from.line + 1; line < to.line;) {
            const std::size_t b = BlockOf(line);
            const TBlock& block = blocks_[b];
            const std::size_t end = std::min(to.line - firstLine_[b], block.ends.size());
            chunk.clear();
            for (std::size_t i = line - firstLine_[b]; i < end; ++i) {
                const std::size_t start = i == 0 ? 0 : block.ends[i - 1];
                chunk.append(block.bytes, start, block.ends[i] - start);
                chunk += '\n';
            }
            text += QString::fromUtf8(chunk.data(), static_cast<qsizetype>(chunk.size()));
            // Moves on to the first line of the next block, or to to.line, where the loop ends.
            line = firstLine_[b] + end;
        }
        text += LineText(to.line).left(to.column);
        return text;
    } catch (const std::bad_alloc&) {
        // Callers handle a lack of memory in one form, whether the budget refused or the
        // allocation failed.
        throw EOutOfMemory();
    }
}

QString TListingView::PlainText() const {
    // There is at least one line, so this cannot wrap.
    const std::size_t last = lineCount_ - 1;
    return TextBetween({0, 0}, {last, LineText(last).size()});
}

QString TListingView::SelectedText() const {
    return TextBetween(SelectionStart(), SelectionEnd());
}

bool TListingView::HasSelection() const {
    return anchor_ != caret_;
}

void TListingView::SelectAll() {
    const std::size_t last = lineCount_ - 1;
    // Both ends are set directly instead of through MoveCaret, so the view does not jump to the
    // end of the text.
    anchor_ = {0, 0};
    caret_ = {last, LineText(last).size()};
    goalX_ = -1;
    viewport()->update();
}

// ---- editing

void TListingView::Copy() const {
    if (!HasSelection())
        return;
    // The text is complete before the clipboard is touched, so when it cannot be built the
    // clipboard keeps what it held.
    const QString text = SelectedText();
    QGuiApplication::clipboard()->setText(text);
}

void TListingView::Cut() {
    if (!HasSelection())
        return;
    // Copying comes first: if it throws, nothing has been deleted yet.
    Copy();
    DeleteSelection();
}

void TListingView::Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // Inserting an empty text would delete the selection, so an empty clipboard has to stop here.
    if (text.isEmpty())
        return;
    InsertText(text);
}

void TListingView::InsertText(const QString& text) {
    // Not typing, so this becomes an undo step of its own.
    ReplaceText(text, false);
}

// The path that edits by the user share: it replaces the selection, records the edit for undo and
// places the caret after the new text. Undo and Redo bypass it and call ReplaceRange themselves,
// since they must not record a new edit.
void TListingView::ReplaceText(const QString& text, bool typing) {
    const TTextPos from = SelectionStart();
    const TTextPos to = SelectionEnd();
    // ReplaceLines splits at '\n' and PosAfter counts '\n', so no other kind of break may get past
    // this line.
    const QString inserted = NormalizeBreaks(text);
    // Undo keeps what an edit removed; an edit that removes more than this
    // cannot be undone, rather than holding a second copy of a huge listing.
    const bool undoable = from.line == to.line || TotalBytes(from.line, to.line + 1) <= kUndoBytes;
    // Has to be read before the replacement, which destroys it.
    const QString removed = undoable ? TextBetween(from, to) : QString();
    // This may throw. The undo and redo lists are changed after it, so a failed edit leaves them
    // matching the text.
    const TTextPos end = ReplaceRange(from, to, inserted);
    redo_.clear();
    if (!undoable) {
        // The older steps go as well: their places refer to the text before this edit and could
        // not be applied without undoing it first.
        undo_.clear();
    } else if (typing && !undo_.empty() && undo_.back().typing && removed.isEmpty() &&
               PosAfter(undo_.back().from, undo_.back().inserted) == from) {
        // Typing that removes nothing and starts where the last typed edit ended joins that edit.
        // Typing "a", "b" and "c" in a row leaves one step holding "abc", which one undo takes
        // back.
        undo_.back().inserted += inserted;
    } else {
        if (undo_.size() >= kUndoSteps)
            undo_.erase(undo_.begin());
        undo_.push_back({from, removed, inserted, typing});
    }
    AfterEdit(end, end);
}

TListingView::TTextPos TListingView::PosAfter(TTextPos from, const QString& text) {
    const qsizetype lastBreak = text.lastIndexOf(QChar('\n'));
    if (lastBreak < 0)
        return {from.line, from.column + text.size()};
    return {from.line + static_cast<std::size_t>(text.count(QChar('\n'))),
            text.size() - lastBreak - 1};
}

// Swaps the text between two places and returns the end of the new text. It works on whole lines:
// what stands before `from` and after `to` is joined to the new text, and ReplaceLines puts the
// result in their place. Caret, selection and undo lists are left to the caller.
TListingView::TTextPos TListingView::ReplaceRange(TTextPos from, TTextPos to, const QString& text) {
    const QString firstLine = LineText(from.line);
    const QString lastLine = from.line == to.line ? firstLine : LineText(to.line);
    // The new lines as UTF-8, with the conversion that makes them.
    // The joined lines in UTF-16 and UTF-8, and the blocks made of them.
    CheckFits(static_cast<std::uint64_t>(text.size()) * 8 + 2 * kBlockBytes);
    try {
        const QByteArray utf8 =
            (firstLine.left(from.column) + text + lastLine.mid(to.column)).toUtf8();
        ReplaceLines(from.line, to.line - from.line + 1,
                     {utf8.constData(), static_cast<std::size_t>(utf8.size())});
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    return PosAfter(from, text);
}

void TListingView::AfterEdit(TTextPos anchor, TTextPos caret) {
    anchor_ = anchor;
    caret_ = caret;
    goalX_ = -1;
    // The ranges must fit the new text before the caret is brought into view, because a scroll bar
    // clamps any value to its current range.
    SyncScrollBars();
    EnsureCaretVisible();
    RestartBlink();
}

void TListingView::Undo() {
    if (undo_.empty())
        return;
    const TEdit edit = undo_.back();
    // What the edit inserted now stands between its start and PosAfter of it; that stretch is
    // replaced by what the edit had removed. For a plain insertion the latter is empty and the
    // text simply disappears.
    const TTextPos end = ReplaceRange(ClampPos(edit.from),
                                      ClampPos(PosAfter(edit.from, edit.inserted)), edit.removed);
    // The edit changes lists once the replacement has succeeded, so after a failure it can still
    // be undone.
    undo_.pop_back();
    redo_.push_back(edit);
    // What comes back shows selected.
    AfterEdit(edit.from, end);
}

void TListingView::Redo() {
    if (redo_.empty())
        return;
    TEdit edit = redo_.back();
    const TTextPos end = ReplaceRange(ClampPos(edit.from),
                                      ClampPos(PosAfter(edit.from, edit.removed)), edit.inserted);
    redo_.pop_back();
    // Keeps the next typed character from joining the edit just redone; it starts a step of its
    // own.
    edit.typing = false;
    undo_.push_back(edit);
    AfterEdit(end, end);
}

// Deleting is inserting nothing over the selection, so it is recorded for undo like any other
// edit.
void TListingView::DeleteSelection() {
    if (HasSelection())
        InsertText(QString());
}

// ---- caret and positions

TListingView::TTextPos TListingView::ClampPos(TTextPos pos) const {
    // lineCount_ is at least 1, so there is a last line to fall back on.
    if (pos.line >= lineCount_)
        pos.line = lineCount_ - 1;
    const QString text = LineText(pos.line);
    pos.column = std::clamp<qsizetype>(pos.column, 0, text.size());
    // The caret must not stand between the halves of a surrogate pair, or an edit there would tear
    // the character apart.
    if (IsLowSurrogateAt(text, pos.column))
        --pos.column;
    return pos;
}

void TListingView::SetCaretPos(TTextPos pos, bool keepAnchor) {
    MoveCaret(ClampPos(pos), keepAnchor);
}

// Takes the place as it is: callers pass one that is valid already, and SetCaretPos clamps for
// those that cannot know. goalX_ is not touched here, so each caller decides whether the column
// for up and down moves survives.
void TListingView::MoveCaret(TTextPos pos, bool keepAnchor) {
    caret_ = pos;
    // Bringing the anchor along leaves no selection.
    if (!keepAnchor)
        anchor_ = pos;
    EnsureCaretVisible();
    RestartBlink();
    // Needed even if nothing scrolled, since the caret or the selection has changed.
    viewport()->update();
}

// Skips separators to the left and then the word before them. In "foo, bar" from column 5 it
// passes the blank and the comma to column 3, then "foo" to column 0. From the start of a line it
// goes to the end of the line before.
TListingView::TTextPos TListingView::WordLeft(TTextPos pos) const {
    if (pos.column == 0)
        return pos.line == 0 ? pos : TTextPos{pos.line - 1, LineText(pos.line - 1).size()};
    const QString text = LineText(pos.line);
    qsizetype c = pos.column;
    while (c > 0 && !IsWordChar(text.at(c - 1)))
        --c;
    while (c > 0 && IsWordChar(text.at(c - 1)))
        --c;
    return {pos.line, c};
}

// Skips the rest of the current word and then the separators, so it lands on a word's start: in
// "foo, bar" column 1 goes to 3 and then to 5. From the end of a line it goes to the start of the
// next one.
TListingView::TTextPos TListingView::WordRight(TTextPos pos) const {
    const QString text = LineText(pos.line);
    if (pos.column >= text.size())
        return pos.line + 1 >= lineCount_ ? pos : TTextPos{pos.line + 1, 0};
    qsizetype c = pos.column;
    while (c < text.size() && IsWordChar(text.at(c)))
        ++c;
    while (c < text.size() && !IsWordChar(text.at(c)))
        ++c;
    return {pos.line, c};
}

int TListingView::LineHeight() const {
    // At least 1, because rows are found by dividing by this.
    return std::max(1, fontMetrics().lineSpacing());
}

int TListingView::VisibleLines() const {
    // Whole lines that fit: a height of 100 with lines of 15 gives 6. The lower bound of 1 keeps
    // page moves from standing still in a very low window.
    return std::max(1, viewport()->height() / LineHeight());
}

// Gives a surrogate pair's width to its first half and 0 to its second, so that adding up the
// units of a line counts each pair once.
int TListingView::CharAdvance(const QString& text, qsizetype i) const {
    const char16_t unit = text.at(i).unicode();
    if (QChar::isSurrogate(unit)) {
        // A pair measures as one character, on its first half.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size())
            return fontMetrics().horizontalAdvance(text.mid(i, 2));
        return 0;
    }
    // One entry for each UTF-16 unit, made at the first need and filled in as characters turn up;
    // -1 marks those not measured. A font change empties the table.
    if (charAdvance_.empty())
        charAdvance_.assign(0x10000, -1);
    int& advance = charAdvance_[unit];
    if (advance < 0)
        advance = fontMetrics().horizontalAdvance(QChar(unit));
    return advance;
}

// Distance in pixels from the start of the text to the left edge of a column, without margin or
// scroll position; TextX adds those.
int TListingView::ColumnX(const QString& text, qsizetype column) const {
    if (text.size() <= kShapedLine)
        return fontMetrics().horizontalAdvance(text, static_cast<int>(column));
    // A long line is measured character by character: shaping all of it
    // for every caret move or paint would take seconds.
    long long x = 0;
    for (qsizetype i = 0; i < column; ++i)
        x += CharAdvance(text, i);
    // Capped at half the int range so that callers can still add margins and scroll offsets
    // without overflow.
    return static_cast<int>(std::min<long long>(x, INT_MAX / 2));
}

// The reverse of ColumnX: the column whose edge is nearest to x, also counted from the start of
// the text. It follows the same rule for short and long lines, so a click lands where the caret is
// then drawn.
qsizetype TListingView::ColumnAt(const QString& text, int x) const {
    qsizetype column = 0;
    if (text.size() <= kShapedLine) {
        // The last column whose left edge lies at or before x, then the
        // nearer of it and the next.
        const QFontMetrics metrics = fontMetrics();
        qsizetype high = text.size();
        while (column < high) {
            // Rounded up: with `high` one above `column`, rounding down would give `column` again
            // and the loop would not end.
            const qsizetype mid = (column + high + 1) / 2;
            if (metrics.horizontalAdvance(text, static_cast<int>(mid)) <= x)
                column = mid;
            else
                high = mid - 1;
        }
        // Takes whichever edge is nearer. For a character from 10 to 20, x = 14 stays before it (4
        // against 6) and x = 16 goes after it (6 against 4).
        if (column < text.size()) {
            const int left = metrics.horizontalAdvance(text, static_cast<int>(column));
            const int right = metrics.horizontalAdvance(text, static_cast<int>(column + 1));
            if (x - left > right - x)
                ++column;
        }
    } else {
        long long left = 0;
        while (column < text.size()) {
            const int advance = CharAdvance(text, column);
            // Stops at the character whose middle lies at or beyond x, which is the same choice of
            // the nearer edge as above.
            if (x - left <= left + advance - x)
                break;
            left += advance;
            ++column;
        }
    }
    if (IsLowSurrogateAt(text, column))
        --column;
    return column;
}

void TListingView::DrawLine(QPainter& painter, const QString& text, int left, int baseline) const {
    if (text.size() <= kShapedLine) {
        painter.drawText(left, baseline, text);
        return;
    }
    // Only the part of a long line that falls on screen.
    const int width = viewport()->width();
    // Kept in 64 bits while walking, because a very long line may start far left of the view.
    long long x = left;
    qsizetype from = 0;
    while (from < text.size() && x + CharAdvance(text, from) < 0)
        x += CharAdvance(text, from++);
    if (IsLowSurrogateAt(text, from))
        x -= CharAdvance(text, --from);
    // From the first visible character on, takes characters until the right edge of the view is
    // passed.
    qsizetype to = from;
    long long right = x;
    while (to < text.size() && right <= width)
        right += CharAdvance(text, to++);
    // Includes the second half when the walk stopped inside a pair, since half a pair cannot be
    // drawn as its character.
    if (to < text.size() && IsLowSurrogateAt(text, to))
        ++to;
    painter.drawText(static_cast<int>(x), baseline, text.mid(from, to - from));
}

int TListingView::TextX(std::size_t line, qsizetype column) const {
    return kMargin - horizontalScrollBar()->value() + ColumnX(LineText(line), column);
}

// Accepts points outside the viewport, which a drag produces: they go to the nearest line and
// column.
TListingView::TTextPos TListingView::PosAt(QPoint point) const {
    const int lineHeight = LineHeight();
    const long long row =
        point.y() < 0 ? (point.y() - lineHeight + 1) / lineHeight : point.y() / lineHeight;
    const long long line = std::clamp<long long>(verticalScrollBar()->value() + row, 0,
                                                 static_cast<long long>(lineCount_) - 1);
    const QString text = LineText(static_cast<std::size_t>(line));
    const int x = point.x() + horizontalScrollBar()->value() - kMargin;
    return {static_cast<std::size_t>(line), ColumnAt(text, x)};
}

void TListingView::EnsureCaretVisible() {
    // Lines may have arrived since the bars were last set, and the old range would cut off the
    // value set below.
    if (syncPending_)
        SyncScrollBars();
    QScrollBar* vertical = verticalScrollBar();
    const int visible = VisibleLines();
    const auto line = static_cast<long long>(caret_.line);
    if (line < vertical->value())
        vertical->setValue(static_cast<int>(line));
    else if (line >= vertical->value() + visible)
        vertical->setValue(static_cast<int>(line - visible + 1));

    const QString text = LineText(caret_.line);
    const int lineWidth = ColumnX(text, text.size());
    // The horizontal range must cover this line before the bar is set, or the bar would stop short
    // of the caret.
    if (lineWidth > widestSeen_) {
        widestSeen_ = lineWidth;
        SyncScrollBars();
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = kMargin + ColumnX(text, caret_.column);
    const int width = viewport()->width();
    // Leaves a third of the width beyond the caret, so the view does not shift again at the next
    // character. With a width of 900 and x = 1000 the bar goes to 1000 - 900 + 300 = 400, which
    // shows the caret at 600.
    if (x < horizontal->value() + kMargin)
        horizontal->setValue(std::max(0, x - width / 3));
    else if (x > horizontal->value() + width - kMargin)
        horizontal->setValue(x - width + width / 3);
}

// ---- lazy layout

void TListingView::ScheduleSync() {
    if (syncPending_)
        return;
    syncPending_ = true;
    // One queued call however many lines arrive before the event loop runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A paint or a caret move may have done the work before this queued call runs; the
            // flag says whether any is left.
            if (syncPending_)
                SyncScrollBars();
        },
        Qt::QueuedConnection);
}

int TListingView::ContentWidth() const {
    // longestWidth_ may still be -1, but widestSeen_ is at least 0, so the result is not too
    // small.
    return kMargin + std::max(longestWidth_, widestSeen_) + 2 * kMargin;
}

void TListingView::SyncScrollBars() {
    syncPending_ = false;
    // Measures the longest line once and keeps the width until a longer line or another font
    // resets it to -1.
    if (longestWidth_ < 0 && longestLine_ < lineCount_) {
        const QString longest = LineText(longestLine_);
        longestWidth_ = ColumnX(longest, longest.size());
    }
    const int lines = static_cast<int>(std::min<std::size_t>(lineCount_, INT_MAX));
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, lines - visible));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setRange(0, std::max(0, ContentWidth() - width));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    viewport()->update();
}

void TListingView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Nothing is shifted on screen; the next paint reads the new bar values and draws from there.
    viewport()->update();
}

void TListingView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // How many lines and pixels fit has changed, and both ranges depend on it.
    SyncScrollBars();
}

void TListingView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Every width kept so far was measured in the old font.
        charAdvance_.clear();
        longestWidth_ = -1;
        widestSeen_ = 0;
        SyncScrollBars();
    }
}

// ---- painting

void TListingView::paintEvent(QPaintEvent* /*e*/) {
    // Brings the bars up to date first, since the top line and the left edge are read from them
    // below.
    if (syncPending_)
        SyncScrollBars();
    QPainter painter(viewport());
    const QFontMetrics metrics = fontMetrics();
    const QPalette& pal = palette();
    const int lineHeight = LineHeight();
    const int left = kMargin - horizontalScrollBar()->value();
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    // One row more than fits whole, for the line cut off at the bottom edge.
    const std::size_t rows = static_cast<std::size_t>(viewport()->height() / lineHeight) + 1;
    const std::size_t end = std::min(lineCount_, top + rows);
    const TTextPos selFrom = SelectionStart();
    const TTextPos selTo = SelectionEnd();
    const bool selection = HasSelection();
    int widest = widestSeen_;
    painter.setPen(pal.color(QPalette::Text));
    for (std::size_t line = top; line < end; ++line) {
        const QString text = LineText(line);
        const int y = static_cast<int>(line - top) * lineHeight;
        // Notes the width of each line it draws, so the horizontal bar learns of lines wider than
        // the one longest in bytes.
        widest = std::max(widest, ColumnX(text, text.size()));
        DrawLine(painter, text, left, y + metrics.ascent());
        // A selected line is drawn a second time over the first, clipped to the band. Both passes
        // draw the text from the same left edge, so letters do not shift where the selection
        // begins or ends.
        if (selection && line >= selFrom.line && line <= selTo.line) {
            const qsizetype c0 = line == selFrom.line ? selFrom.column : 0;
            const qsizetype c1 = line == selTo.line ? selTo.column : text.size();
            const int x0 = left + ColumnX(text, c0);
            int x1 = left + ColumnX(text, c1);
            // A selected line break shows as a blank's width.
            if (line < selTo.line)
                x1 += metrics.horizontalAdvance(QChar(' '));
            const QRect band(x0, y, x1 - x0, lineHeight);
            // The clip and the pen belong to this band; restore takes both back before the next
            // line is drawn.
            painter.save();
            painter.setClipRect(band);
            painter.fillRect(band, pal.color(QPalette::Highlight));
            painter.setPen(pal.color(QPalette::HighlightedText));
            DrawLine(painter, text, left, y + metrics.ascent());
            painter.restore();
        }
    }
    // The caret shows when the view has the focus, in the visible half of its blink, and on a line
    // just painted.
    if (hasFocus() && caretShown_ && caret_.line >= top && caret_.line < end) {
        const int x = TextX(caret_.line, caret_.column);
        const int y = static_cast<int>(caret_.line - top) * lineHeight;
        painter.fillRect(QRect(x, y, 1, lineHeight), pal.color(QPalette::Text));
    }
    if (widest > widestSeen_) {
        widestSeen_ = widest;
        // The bars are set later, from the event loop, instead of in the middle of painting.
        ScheduleSync();
    }
}

// ---- keys

bool TListingView::event(QEvent* e) {
    // Qt sends this event before it looks for a shortcut. Accepting it makes the key arrive as an
    // ordinary key press.
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys this area handles itself win over the window's shortcuts and
        // over a default button: Enter types a line break here.
        auto* key = static_cast<QKeyEvent*>(e);
        // Each of these needs its counterpart in keyPressEvent, as claiming a key here keeps it
        // from the window's shortcuts. Plain arrows are not listed; they are handled there if they
        // arrive.
        const bool ours = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                          key->matches(QKeySequence::Paste) ||
                          key->matches(QKeySequence::SelectAll) ||
                          key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                          IsRedoKey(key) || key->matches(QKeySequence::MoveToStartOfDocument) ||
                          key->matches(QKeySequence::MoveToEndOfDocument) ||
                          key->matches(QKeySequence::SelectStartOfDocument) ||
                          key->matches(QKeySequence::SelectEndOfDocument) ||
                          key->matches(QKeySequence::MoveToNextWord) ||
                          key->matches(QKeySequence::MoveToPreviousWord) ||
                          key->matches(QKeySequence::SelectNextWord) ||
                          key->matches(QKeySequence::SelectPreviousWord) ||
                          key->matches(QKeySequence::DeleteStartOfWord) ||
                          key->matches(QKeySequence::DeleteEndOfWord) ||
                          key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                          key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                          key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                          // Alt+letter stays the buttons' accelerator.
                          (!key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
        if (ours) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Tries the key against each action in turn and runs the first that matches. Exact combinations
// come before bare keys and typed text: Ctrl+Backspace, for example, must meet the word deletion
// before the test for Backspace, which ignores modifiers.
void TListingView::keyPressEvent(QKeyEvent* e) {
    const TTextPos caret = caret_;
    const QString text = LineText(caret.line);
    // One character back, two units over a surrogate pair. At the start of a line it goes to the
    // end of the line before, and at the start of the text it stays.
    auto prevChar = [&]() -> TTextPos {
        if (caret.column > 0)
            return {caret.line, caret.column - (IsLowSurrogateAt(text, caret.column - 1) ? 2 : 1)};
        return caret.line == 0 ? caret : TTextPos{caret.line - 1, LineText(caret.line - 1).size()};
    };
    // The same forwards: over a pair in one step, from the end of a line to the next, and no
    // farther than the end of the text.
    auto nextChar = [&]() -> TTextPos {
        if (caret.column < text.size())
            return {caret.line, caret.column + (IsLowSurrogateAt(text, caret.column + 1) ? 2 : 1)};
        return caret.line + 1 >= lineCount_ ? caret : TTextPos{caret.line + 1, 0};
    };
    // Up and down keep the pixel column the caret had before they moved it; a
    // page key scrolls the view by the same number of lines.
    auto lineMove = [&](long long delta, bool page) -> TTextPos {
        // The first up or down move fixes the goal from the caret, and later ones reuse it. So the
        // caret returns to its old pixel column after passing a short line.
        const int goal = goalX_ >= 0 ? goalX_ : TextX(caret.line, caret.column);
        // Scrolls before the row is worked out, because the row below is counted from the top
        // line.
        if (page)
            verticalScrollBar()->setValue(static_cast<int>(verticalScrollBar()->value() + delta));
        const long long target = std::clamp<long long>(static_cast<long long>(caret.line) + delta,
                                                       0, static_cast<long long>(lineCount_) - 1);
        const long long row = target - verticalScrollBar()->value();
        // Aims at the middle of the row, clear of the rounding at its edges; PosAt then finds the
        // column nearest to the goal.
        TTextPos pos = PosAt(QPoint(goal, static_cast<int>(row) * LineHeight() + LineHeight() / 2));
        pos.line = static_cast<std::size_t>(target);
        goalX_ = goal;
        // The line was set by hand, so the column is fitted to it once more.
        return ClampPos(pos);
    };
    // For up, down and page keys: the goal that lineMove has just stored outlives the move.
    auto move = [&](TTextPos pos, bool select) {
        const int goal = goalX_;
        MoveCaret(pos, select);
        goalX_ = goal;
    };
    // For all other moves: the next up or down takes its goal from the new place.
    auto moveFlat = [&](TTextPos pos, bool select) {
        MoveCaret(pos, select);
        goalX_ = -1;
    };

    // Clipboard and editing calls below can throw EOutOfMemory, so the whole choice runs inside
    // ShowFailures.
    ShowFailures([&] {
        const QString keyText = e->text();
        if (e->matches(QKeySequence::Copy)) {
            Copy();
        } else if (e->matches(QKeySequence::Cut)) {
            Cut();
        } else if (e->matches(QKeySequence::Paste)) {
            Paste();
        } else if (e->matches(QKeySequence::SelectAll)) {
            SelectAll();
        } else if (e->matches(QKeySequence::Undo)) {
            Undo();
        } else if (e->matches(QKeySequence::Redo) || IsRedoKey(e)) {
            Redo();
        } else if (e->matches(QKeySequence::MoveToNextChar)) {
            // With a selection the key just collapses it to its end; the caret goes no farther.
            moveFlat(HasSelection() ? SelectionEnd() : nextChar(), false);
        } else if (e->matches(QKeySequence::MoveToPreviousChar)) {
            moveFlat(HasSelection() ? SelectionStart() : prevChar(), false);
        } else if (e->matches(QKeySequence::SelectNextChar)) {
            moveFlat(nextChar(), true);
        } else if (e->matches(QKeySequence::SelectPreviousChar)) {
            moveFlat(prevChar(), true);
        } else if (e->matches(QKeySequence::MoveToNextWord)) {
            moveFlat(WordRight(caret), false);
        } else if (e->matches(QKeySequence::MoveToPreviousWord)) {
            moveFlat(WordLeft(caret), false);
        } else if (e->matches(QKeySequence::SelectNextWord)) {
            moveFlat(WordRight(caret), true);
        } else if (e->matches(QKeySequence::SelectPreviousWord)) {
            moveFlat(WordLeft(caret), true);
        } else if (e->matches(QKeySequence::MoveToNextLine)) {
            // The argument is evaluated first, so goalX_ is already set when `move` saves it.
            move(lineMove(1, false), false);
        } else if (e->matches(QKeySequence::MoveToPreviousLine)) {
            move(lineMove(-1, false), false);
        } else if (e->matches(QKeySequence::SelectNextLine)) {
            move(lineMove(1, false), true);
        } else if (e->matches(QKeySequence::SelectPreviousLine)) {
            move(lineMove(-1, false), true);
        } else if (e->matches(QKeySequence::MoveToNextPage)) {
            move(lineMove(VisibleLines(), true), false);
        } else if (e->matches(QKeySequence::MoveToPreviousPage)) {
            move(lineMove(-VisibleLines(), true), false);
        } else if (e->matches(QKeySequence::SelectNextPage)) {
            move(lineMove(VisibleLines(), true), true);
        } else if (e->matches(QKeySequence::SelectPreviousPage)) {
            move(lineMove(-VisibleLines(), true), true);
        } else if (e->matches(QKeySequence::MoveToStartOfLine) ||
                   e->matches(QKeySequence::MoveToStartOfBlock)) {
            moveFlat({caret.line, 0}, false);
        } else if (e->matches(QKeySequence::MoveToEndOfLine) ||
                   e->matches(QKeySequence::MoveToEndOfBlock)) {
            moveFlat({caret.line, text.size()}, false);
        } else if (e->matches(QKeySequence::SelectStartOfLine) ||
                   e->matches(QKeySequence::SelectStartOfBlock)) {
            moveFlat({caret.line, 0}, true);
        } else if (e->matches(QKeySequence::SelectEndOfLine) ||
                   e->matches(QKeySequence::SelectEndOfBlock)) {
            moveFlat({caret.line, text.size()}, true);
        } else if (e->matches(QKeySequence::MoveToStartOfDocument)) {
            moveFlat({0, 0}, false);
        } else if (e->matches(QKeySequence::MoveToEndOfDocument)) {
            moveFlat({lineCount_ - 1, LineText(lineCount_ - 1).size()}, false);
        } else if (e->matches(QKeySequence::SelectStartOfDocument)) {
            moveFlat({0, 0}, true);
        } else if (e->matches(QKeySequence::SelectEndOfDocument)) {
            moveFlat({lineCount_ - 1, LineText(lineCount_ - 1).size()}, true);
        } else if (e->matches(QKeySequence::DeleteStartOfWord)) {
            // Without a selection the anchor is moved to mark one, so all four deleting keys share
            // DeleteSelection and its undo.
            if (!HasSelection())
                anchor_ = WordLeft(caret);
            DeleteSelection();
        } else if (e->matches(QKeySequence::DeleteEndOfWord)) {
            if (!HasSelection())
                anchor_ = WordRight(caret);
            DeleteSelection();
        } else if (e->key() == Qt::Key_Backspace) {
            // At the start of the text prevChar returns the caret itself; the selection stays
            // empty and nothing is deleted.
            if (!HasSelection())
                anchor_ = prevChar();
            DeleteSelection();
        } else if (e->matches(QKeySequence::Delete) || e->key() == Qt::Key_Delete) {
            if (!HasSelection())
                anchor_ = nextChar();
            DeleteSelection();
        } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            InsertText(QStringLiteral("\n"));
        } else if (!keyText.isEmpty() && keyText.at(0).isPrint() &&
                   (!(e->modifiers() & Qt::ControlModifier) ||
                    (e->modifiers() & Qt::AltModifier))) {
            // Marked as typing, so that a run of characters merges into one undo step. Ctrl
            // together with Alt is let through because AltGr arrives that way on many keyboards.
            ReplaceText(keyText, true);
        } else {
            // An ignored key goes on to the parent widget. The return leaves the lambda before the
            // accept below.
            e->ignore();
            return;
        }
        e->accept();
    });
}

void TListingView::inputMethodEvent(QInputMethodEvent* e) {
    // Text still being composed has an empty commit string and changes nothing.
    if (!e->commitString().isEmpty())
        ShowFailures([&] { InsertText(e->commitString()); });
    e->accept();
}

QVariant TListingView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return QRect(TextX(caret_.line, caret_.column),
                         static_cast<int>(static_cast<long long>(caret_.line) -
                                          verticalScrollBar()->value()) *
                             LineHeight(),
                         1, LineHeight());
        // The surroundings are the caret's line alone, so the two positions below are columns in
        // that line.
        case Qt::ImSurroundingText:
            return LineText(caret_.line);
        case Qt::ImCursorPosition:
            return static_cast<int>(caret_.column);
        case Qt::ImAnchorPosition:
            // An anchor on another line has no column in this text; the caret's own is given,
            // which reads as no selection.
            return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- mouse

void TListingView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    // With Shift the old anchor stays and the selection stretches to the click.
    const bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
    MoveCaret(PosAt(e->position().toPoint()), extend);
    goalX_ = -1;
    selectingWithMouse_ = true;
    e->accept();
}

void TListingView::mouseMoveEvent(QMouseEvent* e) {
    // Moves count as a drag only after a press in this view and while the left button is still
    // down.
    if (!selectingWithMouse_ || !(e->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    // Kept for the timer: a pointer held still outside the view sends no more move events.
    dragPoint_ = e->position().toPoint();
    MoveCaret(PosAt(dragPoint_), true);
    goalX_ = -1;
    // The timer runs only while the pointer is outside. It is not restarted when already active,
    // since steady movement would otherwise keep putting off its next tick.
    if (viewport()->rect().contains(dragPoint_))
        dragScrollTimer_.stop();
    else if (!dragScrollTimer_.isActive())
        dragScrollTimer_.start(50, this);
    e->accept();
}

void TListingView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    selectingWithMouse_ = false;
    dragScrollTimer_.stop();
    e->accept();
}

void TListingView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(e);
        return;
    }
    // A double click selects the word under the pointer.
    const TTextPos pos = PosAt(e->position().toPoint());
    const QString text = LineText(pos.line);
    // Grows to both sides over word characters. With none on either side the range stays empty and
    // nothing gets selected.
    qsizetype from = pos.column;
    qsizetype to = pos.column;
    while (from > 0 && IsWordChar(text.at(from - 1)))
        --from;
    while (to < text.size() && IsWordChar(text.at(to)))
        ++to;
    // The anchor is set by hand and then kept by MoveCaret, which makes the word the selection.
    anchor_ = {pos.line, from};
    MoveCaret({pos.line, to}, true);
    // Moving the mouse before the button is released does not change the selected word.
    selectingWithMouse_ = false;
    e->accept();
}

void TListingView::contextMenuEvent(QContextMenuEvent* e) {
    // In the window's language, like its captions.
    QMenu menu(this);
    auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                   std::function<void()> action) {
        QAction* item = menu.addAction(text);
        item->setShortcut(QKeySequence(key));
        item->setEnabled(enabled);
        // The action is owned by the connection and runs inside ShowFailures, as keys do, since it
        // too may run out of memory.
        connect(item, &QAction::triggered, this,
                [action = std::move(action)] { ShowFailures(action); });
    };
    // Read before the menu opens; the entries are enabled or greyed by the state at that moment.
    const bool selection = HasSelection();
    add(QStringLiteral("&Отменить"), QKeySequence::Undo, !undo_.empty(), [this] { Undo(); });
    add(QStringLiteral("&Повторить"), QKeySequence::Redo, !redo_.empty(), [this] { Redo(); });
    menu.addSeparator();
    add(QStringLiteral("&Вырезать"), QKeySequence::Cut, selection, [this] { Cut(); });
    add(QStringLiteral("&Копировать"), QKeySequence::Copy, selection, [this] { Copy(); });
    add(QStringLiteral("Вст&авить"), QKeySequence::Paste,
        !QGuiApplication::clipboard()->text().isEmpty(), [this] { Paste(); });
    add(QStringLiteral("&Удалить"), QKeySequence::Delete, selection, [this] { DeleteSelection(); });
    menu.addSeparator();
    add(QStringLiteral("Выделить &всё"), QKeySequence::SelectAll, true, [this] { SelectAll(); });
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(e->globalPos());
    e->accept();
}

// ---- focus and the blinking caret

void TListingView::RestartBlink() {
    // Begins with the visible half, so the caret does not vanish while it is being moved.
    caretShown_ = true;
    // This is the time of a whole blink, on and off, so the timer runs at half of it: 1000 ms
    // switches the caret every 500 ms. Zero or less turns blinking off and leaves the caret shown.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        blinkTimer_.start(flash / 2, this);
    else
        blinkTimer_.stop();
}

void TListingView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    RestartBlink();
    viewport()->update();
}

void TListingView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // Losing the focus also ends a drag, as the release of the button may go to another window.
    blinkTimer_.stop();
    dragScrollTimer_.stop();
    selectingWithMouse_ = false;
    viewport()->update();
}

void TListingView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == dragScrollTimer_.timerId()) {
        if (!selectingWithMouse_) {
            dragScrollTimer_.stop();
            return;
        }
        // One line per tick, more the farther the pointer is past the edge.
        const int height = viewport()->height();
        // Pixels beyond the upper edge (negative) or the lower one (positive); 0 when the pointer
        // is outside only to the side.
        const int past = dragPoint_.y() < 0 ? dragPoint_.y() : std::max(0, dragPoint_.y() - height);
        const int lines = past / LineHeight() + (past < 0 ? -1 : past > 0 ? 1 : 0);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
        // The text has moved under a still pointer, so the selection is stretched to what lies
        // there now.
        MoveCaret(PosAt(dragPoint_), true);
        return;
    }
    if (e->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}

// ---- what assistive tools see: an editable, multi-line text

namespace {

// Answers an assistive tool's questions from the view. It keeps no state of its own: each call
// turns the tool's flat offsets into line and column, or back, through PosAtOffset and OffsetOf,
// and reads or moves the view's caret and selection. The unit questions (character, word, line)
// all go through Around.
class TListingAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TListingAccessible(TListingView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Qt finds the text functions through this cast; without it a tool would see a widget that
        // has no text.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State result = QAccessibleWidget::state();
        result.editable = true;
        result.multiLine = true;
        result.selectableText = true;
        return result;
    }

    QString text(QAccessible::Text kind) const override {
        // The whole text; empty when it is too big to build.
        if (kind == QAccessible::Value)
            return Between(0, View()->CharacterCount());
        return QAccessibleWidget::text(kind);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // There is at most one selection, so any other index reports 0 and 0.
        if (selectionIndex == 0 && View()->HasSelection()) {
            *startOffset = Offset(View()->SelectionStart());
            *endOffset = Offset(View()->SelectionEnd());
        }
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        // The view holds a single selection, so adding one replaces it.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int /*selectionIndex*/) override {
        // Setting the caret where it already is, without keeping the anchor, drops the selection.
        View()->SetCaretPos(View()->CaretPos());
    }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override {
        // The first call places the anchor and the second stretches from it, so a start after the
        // end puts the caret at the front of the selection.
        View()->SetCaretPos(Pos(startOffset));
        View()->SetCaretPos(Pos(endOffset), true);
    }
    int cursorPosition() const override { return Offset(View()->CaretPos()); }
    void setCursorPosition(int position) override { View()->SetCaretPos(Pos(position)); }
    QString text(int startOffset, int endOffset) const override {
        return Between(static_cast<std::size_t>(std::max(0, startOffset)),
                       static_cast<std::size_t>(std::max(0, endOffset)));
    }
    // Within one line, since a listing may hold millions of them: the
    // default answers would build the whole text for every question.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Around(offset, boundary, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        int start = 0;
        int end = 0;
        // Finds the unit around the offset, then asks for the one around the place just before its
        // start. An offset out of range sets the start to -1 and ends in the empty answer.
        Around(offset, boundary, &start, &end);
        return start > 0 ? Around(start - 1, boundary, startOffset, endOffset)
                         : Empty(startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        int start = 0;
        int end = 0;
        // The same forwards: the next unit begins where this one ends. An offset out of range
        // gives an end of -1, which Around answers as empty.
        Around(offset, boundary, &start, &end);
        return end < characterCount() ? Around(end, boundary, startOffset, endOffset)
                                      : Empty(startOffset, endOffset);
    }
    int characterCount() const override { return Clamp(View()->CharacterCount()); }
    QRect characterRect(int offset) const override {
        const QRect rect = View()->CharacterRect(Pos(offset));
        // The view answers in viewport coordinates, while the interface speaks in screen
        // coordinates.
        return {View()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Offset(View()->PosAt(View()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        // Brings the place into view by moving the caret there, which also clears the selection.
        View()->SetCaretPos(Pos(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    // The cast holds because the constructor takes nothing but a TListingView.
    TListingView* View() const { return static_cast<TListingView*>(widget()); }
    // The interface counts in int, so larger counts and offsets are reported as INT_MAX.
    static int Clamp(std::size_t value) {
        return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
    }
    int Offset(TListingView::TTextPos pos) const { return Clamp(View()->OffsetOf(pos)); }
    TListingView::TTextPos Pos(int offset) const {
        return View()->PosAtOffset(static_cast<std::size_t>(std::max(0, offset)));
    }
    static QString Empty(int* startOffset, int* endOffset) {
        *startOffset = -1;
        *endOffset = -1;
        return {};
    }
    // A tool's question must not fail: a text too big to build reads empty.
    QString Between(std::size_t from, std::size_t to) const {
        // An empty or reversed range reads as empty, so TextBetween gets its places in order.
        if (to <= from)
            return {};
        try {
            return View()->TextBetween(View()->PosAtOffset(from), View()->PosAtOffset(to));
        } catch (const Exception&) {
            return {};
        }
    }
    // Returns the unit that contains an offset and its range, reading just the line it lies in
    // unless the whole text is asked for. Kinds of unit not handled below get the line.
    QString Around(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                   int* endOffset) const {
        const int count = characterCount();
        // An offset equal to the count is allowed, since the caret may stand at the end of the
        // text.
        if (offset < 0 || offset > count)
            return Empty(startOffset, endOffset);
        if (boundary == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = count;
            return Between(0, static_cast<std::size_t>(count));
        }
        const TListingView::TTextPos pos = Pos(offset);
        const QString line = View()->LineText(pos.line);
        const int lineStart = offset - static_cast<int>(pos.column);
        // The line with its break; the last line has none.
        const int lineEnd =
            lineStart + static_cast<int>(line.size()) + (pos.line + 1 < View()->LineCount());
        int from = lineStart;
        int to = lineEnd;
        if (boundary == QAccessible::CharBoundary) {
            from = offset;
            to = std::min(offset + 1, count);
        } else if (boundary == QAccessible::WordBoundary) {
            qsizetype a = pos.column;
            qsizetype b = pos.column;
            while (a > 0 && IsWordChar(line.at(a - 1)))
                --a;
            while (b < line.size() && IsWordChar(line.at(b)))
                ++b;
            // Between words the unit is the single character at the offset, so a tool stepping by
            // words gets past blanks. At the end of the line it stays empty.
            if (a == b)
                b = std::min<qsizetype>(b + 1, line.size());
            from = lineStart + static_cast<int>(a);
            to = lineStart + static_cast<int>(b);
        }
        *startOffset = from;
        *endOffset = to;
        return Between(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
};

QAccessibleInterface* ListingAccessibleFactory(const QString& /*className*/, QObject* object) {
    // Qt asks for many kinds of object; a null answer leaves the others to its remaining
    // factories.
    if (auto* view = qobject_cast<TListingView*>(object))
        return new TListingAccessible(view);
    return nullptr;
}

}  // namespace
