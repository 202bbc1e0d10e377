// What assistive tools see of the listing area: an editable, multi-line
// text read by offsets, answering within one line where it can, since a
// listing may hold millions of lines.
#include "ui/listing/listing_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <climits>

#include "core/exceptions.h"
#include "ui/listing/listing_view.h"
#include "ui/listing/listing_words.h"
#include "ui/window/accessible_factory.h"

namespace {

// Answers assistive tools' questions about a TListingView by turning their flat int offsets into
// line and column positions and back, which Pos and Offset do. Text is read through Between, which
// builds just the range asked for; the questions about the unit at, before or after an offset go
// through Around, which finds the unit's bounds first. No text is kept here: the view is asked at
// each call, and caret and selection changes are handed to its SetCaretPos.
// InstallListingAccessibility registers the class with Qt.
class TListingAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TListingAccessible(TListingView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // The base class does not offer the text interface, so without this branch tools would find no
    // text. The cast must come before the conversion to void*, since the second base lies at
    // another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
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

    // The value is the whole listing built at once, the costly case; when that is too big, Between
    // answers with an empty string.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return Between(0, View()->CharacterCount());
        return QAccessibleWidget::text(kind);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // There is at most one selection, so a higher index reads as the empty range 0..0, as does
        // index 0 with nothing selected.
        if (selectionIndex == 0 && View()->HasSelection()) {
            *startOffset = Offset(View()->SelectionStart());
            *endOffset = Offset(View()->SelectionEnd());
        }
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    // The caret is set to where it already stands, without the flag that extends a selection, so
    // the selection goes and the caret stays.
    void removeSelection(int /*selectionIndex*/) override {
        View()->SetCaretPos(View()->CaretPos());
    }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override {
        // The order matters: the first call places the fixed end, the second extends from it and
        // leaves the caret at endOffset.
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
        Around(offset, boundary, &start, &end);
        // The unit before is the one holding the character just ahead of this unit's start. By
        // lines in "ab\ncd", offset 4 lies in 3..5, so offset 2 is asked next and gives 0..3, "ab"
        // with its break. A bad offset leaves start at -1 and reads empty.
        return start > 0 ? Around(start - 1, boundary, startOffset, endOffset)
                         : Empty(startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        int start = 0;
        int end = 0;
        Around(offset, boundary, &start, &end);
        // The end is exclusive, so it is already an offset in the next unit: from 0..3 in
        // "ab\ncd", offset 3 gives 3..5. A bad offset leaves end at -1, which the second Around
        // refuses in its turn.
        return end < characterCount() ? Around(end, boundary, startOffset, endOffset)
                                      : Empty(startOffset, endOffset);
    }
    int characterCount() const override { return Clamp(View()->CharacterCount()); }
    QRect characterRect(int offset) const override {
        // The view answers in viewport coordinates, while tools expect screen ones; offsetAtPoint
        // converts the other way.
        const QRect rect = View()->CharacterRect(Pos(offset));
        return {View()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Offset(View()->PosAt(View()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        View()->SetCaretPos(Pos(startIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    TListingView* View() const { return static_cast<TListingView*>(widget()); }
    // The interface counts in int, so a text longer than INT_MAX reports INT_MAX characters
    // instead of wrapping to a negative count.
    static int Clamp(std::size_t value) {
        return static_cast<int>(std::min<std::size_t>(value, INT_MAX));
    }
    int Offset(TTextPos pos) const { return Clamp(View()->OffsetOf(pos)); }
    TTextPos Pos(int offset) const {
        // Negative offsets become 0 before the cast; -1 would otherwise turn into the largest
        // std::size_t.
        return View()->PosAtOffset(static_cast<std::size_t>(std::max(0, offset)));
    }
    static QString Empty(int* startOffset, int* endOffset) {
        *startOffset = -1;
        *endOffset = -1;
        return {};
    }
    // A tool's question must not fail: a text too big to build reads empty.
    QString Between(std::size_t from, std::size_t to) const {
        // Also takes reversed ranges, such as text(5, 3), which read empty.
        if (to <= from)
            return {};
        try {
            return View()->TextBetween(View()->PosAtOffset(from), View()->PosAtOffset(to));
        } catch (const Exception&) {
            return {};
        }
    }
    QString Around(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                   int* endOffset) const {
        const int count = characterCount();
        // An offset equal to count is allowed, since the caret can stand after the last character.
        if (offset < 0 || offset > count)
            return Empty(startOffset, endOffset);
        if (boundary == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = count;
            return Between(0, static_cast<std::size_t>(count));
        }
        const TTextPos pos = Pos(offset);
        const QString line = View()->LineText(pos.line);
        // The column is the distance from the line's start, so offset 107 at column 7 puts that
        // start at 100 without another question to the view.
        const int lineStart = offset - static_cast<int>(pos.column);
        // The line with its break; the last line has none.
        const int lineEnd =
            lineStart + static_cast<int>(line.size()) + (pos.line + 1 < View()->LineCount());
        // The whole line is the answer for any boundary not handled below, so sentences and
        // paragraphs read as lines too.
        int from = lineStart;
        int to = lineEnd;
        if (boundary == QAccessible::CharBoundary) {
            from = offset;
            // At the very end of the text this gives count..count, an empty character.
            to = std::min(offset + 1, count);
        } else if (boundary == QAccessible::WordBoundary) {
            auto [a, b] = WordAround(line, pos.column);
            // Between words the one character there.
            if (a == b)
                b = std::min<long long>(b + 1, line.size());
            // WordAround works in columns of the line: 4..7 on a line starting at 100 becomes
            // 104..107.
            from = lineStart + static_cast<int>(a);
            to = lineStart + static_cast<int>(b);
        }
        *startOffset = from;
        *endOffset = to;
        return Between(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
};

}  // namespace

void InstallListingAccessibility() {
    InstallAccessibleFactory<TListingView, TListingAccessible>();
}
