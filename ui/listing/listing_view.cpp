// The listing area's widget: the caret and selection, scrolling, painting the
// visible lines, and the keys, mouse and menu of a plain text area. Every
// handler that reaches the text enters through ShowFailures, so no failure
// leaves it for Qt's event loop.
#include "ui/listing/listing_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <climits>
#include <utility>

#include "core/memory_budget.h"
#include "ui/listing/listing_accessible.h"
#include "ui/listing/listing_copy.h"
#include "ui/listing/listing_text.h"
#include "ui/listing/listing_words.h"
#include "ui/window/error_box.h"

namespace {

// Room left of the text and after the widest line, in pixels.
constexpr int kMargin = 2;

// Lines of a text as a user or another program hands it over: every kind of
// line break becomes '\n'.
QString NormalizeBreaks(const QString& text) {
    QString result = text;
    // This pair has to go first: were a lone '\r' replaced before it, "a\r\nb" would become
    // "a\n\nb" and gain an empty line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    result.replace(QChar(QChar::LineSeparator), QChar('\n'));
    result.replace(QChar(QChar::ParagraphSeparator), QChar('\n'));
    return result;
}

}  // namespace

TListingView::TListingView(QWidget* parent)
    : QAbstractScrollArea(parent),
      edits_(store_),
      metrics_(font()),
      fits_([](std::uint64_t bytes) { return FitsInMemory(bytes); }) {
    // The store gets a copy of the same check; the widget keeps its own to hand on to the
    // clipboard data.
    store_.SetFitsInMemory(fits_);
    // With both bars always shown, a change of range never changes the viewport's size, so
    // SyncScrollBars cannot set off a resize that calls it again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    // The window names the control; assistive tools find it by that name.
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        // Only the first name is taken over: once an accessible name is set, from here or
        // elsewhere, later renames leave it alone.
        if (accessibleName().isEmpty())
            setAccessibleName(name);
    });
    InstallListingAccessibility();
    SyncScrollBars();
}

TListingView::~TListingView() = default;

// ---- the text

void TListingView::Clear() {
    store_.Clear();
    edits_.Clear();
    caret_ = {};
    anchor_ = {};
    goalX_ = -1;
    // SyncScrollBars measures again only when the byte length of the longest line changes. A new
    // text could have a longest line of the same length, so the old width is dropped here.
    longestWidth_ = -1;
    widestSeen_ = 0;
    selectingWithMouse_ = false;
    dragScrollTimer_.stop();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    ScheduleSync();
}

// Caret, selection and scroll position stay where they are. If the store throws, its lines are
// unchanged and no sync is queued.
void TListingView::AppendLine(std::string_view utf8) {
    store_.AppendLine(utf8);
    ScheduleSync();
}

// Lets a caller ask the memory budget before appending; 0 means the line fits in room already
// allocated.
std::uint64_t TListingView::AppendGrowthBytes(std::string_view utf8) const {
    return store_.PlanAppend(utf8).bytes;
}

QString TListingView::LineText(std::size_t i) const {
    return ::LineText(store_, i);
}

QString TListingView::TextBetween(TTextPos from, TTextPos to) const {
    return ::TextBetween(store_, from, to);
}

QString TListingView::PlainText() const {
    return TextBetween({0, 0}, store_.EndPos());
}

QString TListingView::SelectedText() const {
    return TextBetween(SelectionStart(), SelectionEnd());
}

// Both holders of the check are replaced together. A copy already on the clipboard keeps the check
// it was made with.
void TListingView::SetFitsInMemory(TFitsInMemory fits) {
    fits_ = std::move(fits);
    store_.SetFitsInMemory(fits_);
}

// The fields are set directly, not through MoveCaret, which would scroll the view to the end of
// the text.
void TListingView::SelectAll() {
    anchor_ = {0, 0};
    caret_ = store_.EndPos();
    goalX_ = -1;
    viewport()->update();
}

// ---- editing

bool TListingView::Copy() const {
    if (!HasSelection())
        return false;
    std::optional<QByteArray> text =
        CopyListingText(store_, SelectionStart(), SelectionEnd(), window());
    if (!text)
        return false;
    // The clipboard serves this copy to other programs on its own, later.
    QGuiApplication::clipboard()->setMimeData(new TListingMimeData(std::move(*text), fits_));
    return true;
}

// Text is deleted only once the clipboard has it: a failed copy returns false and the selection
// stays.
void TListingView::Cut() {
    if (Copy())
        DeleteSelection();
}

void TListingView::Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // Inserting an empty text would delete the selection. The clipboard gives an empty text when
    // it holds none, and also when TListingMimeData refuses a conversion that does not fit in
    // memory.
    if (!text.isEmpty())
        InsertText(text);
}

void TListingView::InsertText(const QString& text) {
    ReplaceText(text, false);
}

void TListingView::DeleteSelection() {
    if (HasSelection())
        InsertText(QString());
}

// Every insertion and deletion made here passes through this: without a selection both ends are
// the caret, so it inserts; with an empty text it deletes. If the edit throws, AfterEdit is not
// reached and the caret keeps its place.
void TListingView::ReplaceText(const QString& text, bool typing) {
    const TTextPos end =
        edits_.Replace(SelectionStart(), SelectionEnd(), NormalizeBreaks(text), typing);
    AfterEdit(end, end);
}

void TListingView::Undo() {
    TTextPos from;
    TTextPos to;
    // What comes back shows selected.
    if (edits_.Undo(&from, &to))
        AfterEdit(from, to);
}

void TListingView::Redo() {
    TTextPos from;
    TTextPos to;
    if (edits_.Redo(&from, &to))
        AfterEdit(to, to);
}

// The bars are synced at once, not queued, because a scroll bar clamps its value to its range:
// after pasting 100 lines into an empty listing, the old range would stop EnsureCaretVisible from
// reaching the new caret line.
void TListingView::AfterEdit(TTextPos anchor, TTextPos caret) {
    anchor_ = anchor;
    caret_ = caret;
    goalX_ = -1;
    SyncScrollBars();
    EnsureCaretVisible();
    RestartBlink();
}

// ---- caret and places

void TListingView::SetCaretPos(TTextPos pos, bool keepAnchor) {
    MoveCaret(store_.ClampPos(pos), keepAnchor);
}

// Expects a place already in the text; SetCaretPos clamps first for callers that cannot promise
// one. Without keepAnchor the anchor follows and the selection collapses.
void TListingView::MoveCaret(TTextPos pos, bool keepAnchor) {
    caret_ = pos;
    if (!keepAnchor)
        anchor_ = pos;
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
}

void TListingView::MoveFlat(TTextPos pos, bool keepAnchor) {
    MoveCaret(pos, keepAnchor);
    // Ends a run of vertical moves: with -1 the next LineMove takes its goal from the caret's new
    // place.
    goalX_ = -1;
}

void TListingView::MoveKeepingGoal(TTextPos pos, bool keepAnchor) {
    const int goal = goalX_;
    MoveCaret(pos, keepAnchor);
    goalX_ = goal;
}

// Up and down keep the pixel column the caret had before they moved it; a
// page key scrolls the view by the same number of lines.
TTextPos TListingView::LineMove(long long delta, bool page) {
    // Only works out the target and stores the goal; the caller moves the caret, and must do so
    // with MoveKeepingGoal, since MoveFlat would drop the goal.
    const int goal = goalX_ >= 0 ? goalX_ : TextX(caret_.line, caret_.column);
    if (page)
        verticalScrollBar()->setValue(static_cast<int>(verticalScrollBar()->value() + delta));
    const long long target = std::clamp<long long>(static_cast<long long>(caret_.line) + delta, 0,
                                                   static_cast<long long>(LineCount()) - 1);
    // The row counts from the top visible line, after any page scroll, and is negative for a
    // target above the view.
    const long long row = target - verticalScrollBar()->value();
    const int lineHeight = metrics_.LineHeight();
    TTextPos pos = PosAt(QPoint(goal, static_cast<int>(row) * lineHeight + lineHeight / 2));
    pos.line = static_cast<std::size_t>(target);
    goalX_ = goal;
    return store_.ClampPos(pos);
}

int TListingView::VisibleLines() const {
    // At least one, so that a viewport lower than a line still has a page step and a valid range.
    return std::max(1, viewport()->height() / metrics_.LineHeight());
}

// The result is in viewport pixels: negative for text scrolled off to the left, beyond the width
// for text off to the right.
int TListingView::TextX(std::size_t line, long long column) const {
    return kMargin - horizontalScrollBar()->value() + metrics_.ColumnX(LineText(line), column);
}

TTextPos TListingView::PosAt(QPoint point) const {
    const int lineHeight = metrics_.LineHeight();
    const long long row =
        point.y() < 0 ? (point.y() - lineHeight + 1) / lineHeight : point.y() / lineHeight;
    const long long line = std::clamp<long long>(verticalScrollBar()->value() + row, 0,
                                                 static_cast<long long>(LineCount()) - 1);
    const QString text = LineText(static_cast<std::size_t>(line));
    const int x = point.x() + horizontalScrollBar()->value() - kMargin;
    return store_.ClampPos({static_cast<std::size_t>(line), metrics_.ColumnAt(text, x)});
}

QRect TListingView::CharacterRect(TTextPos pos) const {
    pos = store_.ClampPos(pos);
    const int lineHeight = metrics_.LineHeight();
    const long long row = static_cast<long long>(pos.line) - verticalScrollBar()->value();
    return {TextX(pos.line, pos.column), static_cast<int>(row) * lineHeight,
            metrics_.CharWidth(LineText(pos.line), pos.column), lineHeight};
}

void TListingView::EnsureCaretVisible() {
    // Lines appended since the last sync are not in the range yet, and setValue would stop short
    // of them.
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
    const int lineWidth = metrics_.ColumnX(text, text.size());
    // The caret's line can be wider than any line measured so far, so the range must grow before
    // the value is set. SyncScrollBars reads widestSeen_, hence the assignment first.
    if (lineWidth > widestSeen_) {
        widestSeen_ = lineWidth;
        SyncScrollBars();
    }
    QScrollBar* horizontal = horizontalScrollBar();
    // Measured from the start of the content, not of the viewport, to compare with the bar's
    // value.
    const int x = kMargin + metrics_.ColumnX(text, caret_.column);
    const int width = viewport()->width();
    // Leaves a third of the width beyond the caret, so that typing on does not scroll at every
    // character. With a width of 300 and the bar at 0, x = 500 scrolls to 300 and the caret shows
    // at 200.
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
            // A direct SyncScrollBars in the meantime has cleared the flag, and the queued call
            // then has nothing to do.
            if (syncPending_)
                ShowFailures([this] { SyncScrollBars(); });
        },
        Qt::QueuedConnection);
}

void TListingView::SyncScrollBars() {
    // Cleared before the work that can throw, so that after a failure the next change can queue a
    // sync again.
    syncPending_ = false;
    // Only the line with the most bytes is measured, once it changes.
    const std::size_t longest = store_.LongestLine();
    const std::size_t bytes = store_.LineBytes(longest).size();
    // A line moved by an edit above it keeps its width.
    if (bytes != longestBytes_) {
        longestLine_ = longest;
        longestBytes_ = bytes;
        longestWidth_ = -1;
    }
    if (longestWidth_ < 0) {
        const QString text = LineText(longest);
        longestWidth_ = metrics_.ColumnX(text, text.size());
    }
    // Scroll bars count in int, so a larger line count is capped.
    const int lines = static_cast<int>(std::min<std::size_t>(LineCount(), INT_MAX));
    const int visible = VisibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // The last value still shows a full page: 100 lines with 30 visible give a range of 0 to 70.
    vertical->setRange(0, std::max(0, lines - visible));
    vertical->setPageStep(visible);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // The line with the most bytes need not be the widest on screen, so the widest line met while
    // painting or moving the caret counts too.
    const int contentWidth = kMargin + std::max(longestWidth_, widestSeen_) + 2 * kMargin;
    horizontal->setRange(0, std::max(0, contentWidth - width));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(std::max(1, metrics_.AverageCharWidth() * 2));
    viewport()->update();
}

void TListingView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

void TListingView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    ShowFailures([this] { SyncScrollBars(); });
}

void TListingView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        metrics_.SetFont(font());
        // Both widths were measured in the old font, and the byte comparison in SyncScrollBars
        // would not notice that.
        longestWidth_ = -1;
        widestSeen_ = 0;
        ShowFailures([this] { SyncScrollBars(); });
    }
}

// ---- painting

void TListingView::paintEvent(QPaintEvent* /*e*/) {
    ShowFailures([this] { Paint(); });
}

void TListingView::Paint() {
    // Must come before the bars are read: after a shrinking change the sync can lower their
    // values, and top is taken from them.
    if (syncPending_)
        SyncScrollBars();
    QPainter painter(viewport());
    const QPalette& pal = palette();
    const int lineHeight = metrics_.LineHeight();
    const int width = viewport()->width();
    const int left = kMargin - horizontalScrollBar()->value();
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    // One row more than fits, for the line cut off at the bottom edge: a height of 100 with lines
    // of 16 gives 6 + 1.
    const std::size_t rows = static_cast<std::size_t>(viewport()->height() / lineHeight) + 1;
    const std::size_t end = std::min(LineCount(), top + rows);
    const TTextPos selFrom = SelectionStart();
    const TTextPos selTo = SelectionEnd();
    int widest = widestSeen_;
    painter.setPen(pal.color(QPalette::Text));
    for (std::size_t line = top; line < end; ++line) {
        const QString text = LineText(line);
        const int y = static_cast<int>(line - top) * lineHeight;
        const int baseline = y + metrics_.Ascent();
        widest = std::max(widest, metrics_.ColumnX(text, text.size()));
        metrics_.Draw(painter, text, left, baseline, width);
        if (HasSelection() && line >= selFrom.line && line <= selTo.line) {
            const long long c0 = line == selFrom.line ? selFrom.column : 0;
            const long long c1 = line == selTo.line ? selTo.column : text.size();
            const int x0 = left + metrics_.ColumnX(text, c0);
            // A selected line break shows as a blank's width.
            const int x1 =
                left + metrics_.ColumnX(text, c1) + (line < selTo.line ? metrics_.SpaceWidth() : 0);
            const QRect band(x0, y, x1 - x0, lineHeight);
            painter.save();
            painter.setClipRect(band);
            painter.fillRect(band, pal.color(QPalette::Highlight));
            painter.setPen(pal.color(QPalette::HighlightedText));
            metrics_.Draw(painter, text, left, baseline, width);
            painter.restore();
        }
    }
    // Drawn after the lines so the selection band does not cover it; the row check also keeps the
    // unsigned subtraction below from wrapping.
    if (hasFocus() && caretShown_ && caret_.line >= top && caret_.line < end) {
        const int y = static_cast<int>(caret_.line - top) * lineHeight;
        painter.fillRect(QRect(TextX(caret_.line, caret_.column), y, 1, lineHeight),
                         pal.color(QPalette::Text));
    }
    // Queued, because changing the ranges asks for a repaint, which does not belong inside a
    // paint. The width is stored first, so the next paint of the same lines finds nothing wider
    // and the cycle ends.
    if (widest > widestSeen_) {
        widestSeen_ = widest;
        ScheduleSync();
    }
}

// ---- mouse

void TListingView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(e);
    e->accept();
    ShowFailures([&] {
        MoveFlat(PosAt(e->position().toPoint()), (e->modifiers() & Qt::ShiftModifier) != 0);
        // Set last: if placing the caret fails, no drag begins.
        selectingWithMouse_ = true;
    });
}

void TListingView::mouseMoveEvent(QMouseEvent* e) {
    if (!selectingWithMouse_ || !(e->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(e);
    e->accept();
    // Kept for the timer, which goes on selecting toward this point while the pointer rests
    // outside and sends no moves.
    dragPoint_ = e->position().toPoint();
    ShowFailures([&] { MoveFlat(PosAt(dragPoint_), true); });
    if (viewport()->rect().contains(dragPoint_))
        dragScrollTimer_.stop();
    else if (!dragScrollTimer_.isActive())
        dragScrollTimer_.start(50, this);
}

void TListingView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(e);
    selectingWithMouse_ = false;
    dragScrollTimer_.stop();
    e->accept();
}

void TListingView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(e);
    e->accept();
    // Ends the drag the first press began, so a small move with the button still down does not
    // replace the word selection.
    selectingWithMouse_ = false;
    // A double click selects the word under the pointer.
    ShowFailures([&] {
        const TTextPos pos = PosAt(e->position().toPoint());
        const auto [from, to] = WordAround(LineText(pos.line), pos.column);
        // The anchor is set first and then kept, which leaves the caret at the word's end.
        anchor_ = {pos.line, from};
        MoveCaret({pos.line, to}, true);
    });
}

// ---- focus and the blinking caret

void TListingView::RestartBlink() {
    caretShown_ = true;
    // This is the time of a whole blink, shown and hidden, so the timer runs at half of it. At
    // zero or less the caret stays shown without blinking.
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
    blinkTimer_.stop();
    dragScrollTimer_.stop();
    // The button may be released elsewhere once focus is gone, so the drag ends here.
    selectingWithMouse_ = false;
    viewport()->update();
}

void TListingView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == dragScrollTimer_.timerId()) {
        if (!selectingWithMouse_)
            return dragScrollTimer_.stop();
        // One line per tick, more the farther the pointer is past the edge.
        const int height = viewport()->height();
        const int past = dragPoint_.y() < 0 ? dragPoint_.y() : std::max(0, dragPoint_.y() - height);
        const int lines = past / metrics_.LineHeight() + (past < 0 ? -1 : past > 0 ? 1 : 0);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
        // The same pointer place lies over other lines after the scroll, so the selection has to
        // be extended again.
        ShowFailures([this] { MoveCaret(PosAt(dragPoint_), true); });
        return;
    }
    if (e->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::timerEvent(e);
}
