// The window's listing area: a plain, editable text area built for runs that
// write millions of lines. QPlainTextEdit takes 101 s (28 s of CPU) from the
// first of the 500,016 lines of a detailed 10^5-step run to its first painted
// screen, where this area takes 0.12 s (0.05 s of CPU; listing_view_bench,
// BM_PlainTextEditToFirstPaint against BM_AppendLinesToFirstPaint/100000):
// that is why it exists. It keeps the lines in a block store
// (listing_store.h), edits them with undo (listing_edits.h), reads keys from
// one table (listing_keys.h) and lays out only the lines on screen
// (listing_metrics.h).
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/listing/listing_edits.h"
#include "ui/listing/listing_keys.h"
#include "ui/listing/listing_metrics.h"
#include "ui/listing/listing_store.h"

class TListingView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using TTextPos = ::TTextPos;
    using TFitsInMemory = ::TFitsInMemory;

    explicit TListingView(QWidget* parent = nullptr);
    ~TListingView() override;

    // Afterwards the view holds one empty line, like an empty text editor.
    void Clear();
    // Adds a line the way a text area adds one: the text becomes the lines
    // before, then this line, then a line break, so the last editor line is
    // always the empty one after the break.
    void AppendLine(std::string_view utf8);
    // The bytes that appending this line would newly allocate; 0 when it fits
    // in the room already there. The append itself follows the same plan.
    std::uint64_t AppendGrowthBytes(std::string_view utf8) const;

    // Editor lines: 1 when empty, n + 1 after n appended lines.
    std::size_t LineCount() const { return store_.LineCount(); }
    QString LineText(std::size_t i) const;
    QString PlainText() const;
    // The text from one place to a later one; throws EOutOfMemory when it
    // would not fit.
    QString TextBetween(TTextPos from, TTextPos to) const;

    void SelectAll();
    QString SelectedText() const;
    bool HasSelection() const { return anchor_ != caret_; }
    TTextPos SelectionStart() const { return std::min(anchor_, caret_); }
    TTextPos SelectionEnd() const { return std::max(anchor_, caret_); }
    TTextPos CaretPos() const { return caret_; }
    // Moves the caret, clamped to the text; with keepAnchor the selection
    // stretches from the old anchor to it.
    void SetCaretPos(TTextPos pos, bool keepAnchor = false);

    // The three clipboard operations; each throws EOutOfMemory when the text
    // it must build would not fit. A large copy shows its progress and can be
    // cancelled (listing_copy.h): Copy says whether it reached the clipboard,
    // and Cut removes nothing when it did not.
    bool Copy() const;
    void Cut();
    void Paste();
    // Replaces the selection (or inserts at the caret) with text whose lines
    // are separated by '\n'; any other line break counts as '\n' too.
    void InsertText(const QString& text);

    // Take back the last edits and do them again, as Ctrl+Z and Ctrl+Y do.
    void Undo();
    void Redo();

    // Places as assistive tools count them: UTF-16 code units from the start
    // of the text, each line break one unit.
    std::size_t CharacterCount() const { return store_.CharacterCount(); }
    std::size_t OffsetOf(TTextPos pos) const { return store_.OffsetOf(pos); }
    TTextPos PosAtOffset(std::size_t offset) const { return store_.PosAtOffset(offset); }
    // The place nearest a point of the viewport, and the box of the
    // character at a place, in viewport coordinates.
    TTextPos PosAt(QPoint viewportPoint) const;
    QRect CharacterRect(TTextPos pos) const;

    // Tests hand in a small budget; the window keeps FitsInMemory.
    void SetFitsInMemory(TFitsInMemory fits);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* e) override;

private:
    void DoKey(TListingKey key, const QString& keyText);
    void Paint();
    void DeleteSelection();
    void ReplaceText(const QString& text, bool typing);
    void AfterEdit(TTextPos anchor, TTextPos caret);
    void MoveCaret(TTextPos pos, bool keepAnchor);
    // Moves that forget the pixel column up and down aim for, and those that
    // keep it.
    void MoveFlat(TTextPos pos, bool keepAnchor);
    void MoveKeepingGoal(TTextPos pos, bool keepAnchor);
    TTextPos NextChar(TTextPos pos) const;
    TTextPos PreviousChar(TTextPos pos) const;
    TTextPos WordLeft(TTextPos pos) const;
    TTextPos WordRight(TTextPos pos) const;
    TTextPos LineMove(long long delta, bool page);
    void EnsureCaretVisible();
    void ScheduleSync();
    void SyncScrollBars();
    int VisibleLines() const;
    int TextX(std::size_t line, long long column) const;
    void RestartBlink();

    TListingStore store_;
    TListingEdits edits_;
    TListingMetrics metrics_;
    TFitsInMemory fits_;

    TTextPos caret_;
    TTextPos anchor_;
    // Pixel column the caret aims for when it moves up and down.
    int goalX_ = -1;
    bool caretShown_ = true;
    bool selectingWithMouse_ = false;
    QBasicTimer blinkTimer_;
    // While a drag selection is held outside the view, the view scrolls
    // towards the pointer.
    QBasicTimer dragScrollTimer_;
    QPoint dragPoint_;

    // The longest line measured, and the widest line painted so far:
    // together they size the horizontal bar.
    std::size_t longestLine_ = 0;
    std::size_t longestBytes_ = 0;
    int longestWidth_ = -1;
    int widestSeen_ = 0;
    bool syncPending_ = false;
};
