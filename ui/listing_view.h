// The window's listing area: a plain, editable text area built for runs that
// write millions of lines. Lines sit as UTF-8 in blocks of about 64 KiB with
// one 32-bit end offset per line, and only the lines on screen are laid out.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

class TListingView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // A place between two characters: a line and a column in UTF-16 code
    // units of that line's text.
    struct TTextPos {
        std::size_t line = 0;
        qsizetype column = 0;
        friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
    };

    // Answers whether an allocation of that many bytes can still be made.
    using TFitsInMemory = std::function<bool(std::uint64_t)>;

    explicit TListingView(QWidget* parent = nullptr);
    ~TListingView() override;

    // Afterwards the view holds one empty line, like an empty text editor.
    void Clear();
    // Adds a line the way a text area adds one: the text becomes the lines
    // before, then this line, then a line break, so the last editor line is
    // always the empty one after the break.
    void AppendLine(std::string_view utf8);
    // The bytes that appending this line would newly allocate; 0 when it fits
    // in the room already there.
    std::uint64_t AppendGrowthBytes(std::string_view utf8) const;

    // Editor lines: 1 when empty, n + 1 after n appended lines.
    std::size_t LineCount() const;
    QString LineText(std::size_t i) const;
    QString PlainText() const;
    // The text from one place to a later one; throws EOutOfMemory when it
    // would not fit.
    QString TextBetween(TTextPos from, TTextPos to) const;

    void SelectAll();
    QString SelectedText() const;
    bool HasSelection() const;
    TTextPos SelectionStart() const { return std::min(anchor_, caret_); }
    TTextPos SelectionEnd() const { return std::max(anchor_, caret_); }
    TTextPos CaretPos() const { return caret_; }
    // Moves the caret, clamped to the text; with keepAnchor the selection
    // stretches from the old anchor to it.
    void SetCaretPos(TTextPos pos, bool keepAnchor = false);

    // The three clipboard operations; each throws EOutOfMemory when the text
    // it must build would not fit.
    void Copy() const;
    void Cut();
    void Paste();
    // Replaces the selection (or inserts at the caret) with text whose lines
    // are separated by '\n'; any other line break counts as '\n' too.
    void InsertText(const QString& text);

    // Take back the last edits and do them again, as Ctrl+Z and Ctrl+Y do.
    void Undo();
    void Redo();

    // Places as assistive tools count them: UTF-16 code units from the start
    // of the text, each line break one unit. Counting walks the bytes once
    // after a change; nothing counts while no tool asks.
    std::size_t CharacterCount() const;
    std::size_t OffsetOf(TTextPos pos) const;
    TTextPos PosAtOffset(std::size_t offset) const;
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
    // One run of whole lines: their UTF-8 bytes back to back and, per line,
    // the offset just past its last byte.
    struct TBlock {
        std::string bytes;
        std::vector<std::uint32_t> ends;
    };

    // One edit as undo needs it: at from, removed was replaced by inserted.
    struct TEdit {
        TTextPos from;
        QString removed;
        QString inserted;
        // Typed characters merge into one edit, as a user types a word.
        bool typing = false;
    };

    std::string_view LineBytes(std::size_t i) const;
    std::size_t BlockOf(std::size_t line) const;
    std::uint64_t TotalBytes(std::size_t firstLine, std::size_t endLine) const;
    // Replaces lines [first, first + count) by the lines of utf8, which are
    // separated by '\n'; returns nothing and changes nothing when it throws.
    void ReplaceLines(std::size_t first, std::size_t count, std::string_view utf8);
    void CountUnits() const;
    void NoteLineLength(std::size_t line, std::size_t bytes);
    void ResetText();

    void CheckFits(std::uint64_t bytes) const;
    TTextPos ClampPos(TTextPos pos) const;
    TTextPos WordLeft(TTextPos pos) const;
    TTextPos WordRight(TTextPos pos) const;
    void DeleteSelection();
    void ReplaceText(const QString& text, bool typing);
    // Replaces [from, to) by text (lines separated by '\n'); returns the place
    // just after the new text.
    TTextPos ReplaceRange(TTextPos from, TTextPos to, const QString& text);
    static TTextPos PosAfter(TTextPos from, const QString& text);
    void AfterEdit(TTextPos anchor, TTextPos caret);
    void MoveCaret(TTextPos pos, bool keepAnchor);
    void EnsureCaretVisible();
    void ScheduleSync();
    void SyncScrollBars();
    int LineHeight() const;
    int VisibleLines() const;
    int ContentWidth() const;
    int TextX(std::size_t line, qsizetype column) const;
    // Pixel measures within one line's text, from its left edge.
    int CharAdvance(const QString& text, qsizetype i) const;
    int ColumnX(const QString& text, qsizetype column) const;
    qsizetype ColumnAt(const QString& text, int x) const;
    void DrawLine(QPainter& painter, const QString& text, int left, int baseline) const;
    void RestartBlink();

    std::vector<TBlock> blocks_;
    // firstLine_[b] is the index of the first line of block b.
    std::vector<std::size_t> firstLine_;
    std::size_t lineCount_ = 0;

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

    std::vector<TEdit> undo_;
    std::vector<TEdit> redo_;

    // The line with the most bytes, measured exactly once it changes, and the
    // widest line painted so far: together they size the horizontal bar.
    std::size_t longestLine_ = 0;
    std::size_t longestBytes_ = 0;
    int longestWidth_ = -1;
    int widestSeen_ = 0;
    bool syncPending_ = false;
    // Advance of each UTF-16 unit in the current font, -1 until measured.
    mutable std::vector<int> charAdvance_;

    // unitsBefore_[b]: UTF-16 units, line breaks included, before block b;
    // counted on demand for assistive tools.
    mutable std::vector<std::size_t> unitsBefore_;
    mutable bool unitsCounted_ = false;

    TFitsInMemory fitsInMemory_;
};
