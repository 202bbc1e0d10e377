// The listing area's keyboard, input method and context menu: keys read
// from the one key table (listing_keys.h) and turned into caret moves and
// edits, each entering through ShowFailures.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <functional>
#include <utility>

#include "ui/listing/listing_copy.h"
#include "ui/listing/listing_text.h"
#include "ui/listing/listing_view.h"
#include "ui/listing/listing_words.h"
#include "ui/window/error_box.h"
#include "ui/window/interface_language.h"
#include "ui/window/posted_work.h"

namespace {

// Whether a paste would insert something. A copy of this program's is never
// empty, and asking it for its text would convert all of it.
bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return false;
    return qobject_cast<const TListingMimeData*>(data) != nullptr || !data->text().isEmpty();
}

}  // namespace

TTextPos TListingView::NextChar(TTextPos pos) const {
    if (pos.column < static_cast<long long>(store_.LineUnits(pos.line))) {
        // One unit on, or two past a character beyond the basic plane.
        const TTextPos next = store_.ClampPos({pos.line, pos.column + 1});
        return next.column > pos.column ? next : TTextPos{pos.line, pos.column + 2};
    }
    return pos.line + 1 >= LineCount() ? pos : TTextPos{pos.line + 1, 0};
}

TTextPos TListingView::PreviousChar(TTextPos pos) const {
    if (pos.column > 0)
        return store_.ClampPos({pos.line, pos.column - 1});
    return pos.line == 0
               ? pos
               : TTextPos{pos.line - 1, static_cast<long long>(store_.LineUnits(pos.line - 1))};
}

TTextPos TListingView::WordLeft(TTextPos pos) const {
    if (pos.column == 0)
        return pos.line == 0
                   ? pos
                   : TTextPos{pos.line - 1, static_cast<long long>(store_.LineUnits(pos.line - 1))};
    return {pos.line, PreviousWordStart(LineText(pos.line), pos.column)};
}

TTextPos TListingView::WordRight(TTextPos pos) const {
    const QString text = LineText(pos.line);
    if (pos.column >= text.size())
        return pos.line + 1 >= LineCount() ? pos : TTextPos{pos.line + 1, 0};
    return {pos.line, NextWordStart(text, pos.column)};
}

// ---- keys

bool TListingView::event(QEvent* e) {
    // Keys this area handles itself win over the window's shortcuts and over
    // a default button.
    if (e->type() == QEvent::ShortcutOverride &&
        ListingKeyBeforeShortcuts(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void TListingView::keyPressEvent(QKeyEvent* e) {
    const TListingKey key = ListingKeyAction(e);
    if (key.action == TListingAction::kNone) {
        e->ignore();
        return;
    }
    e->accept();
    ShowFailures([&] { DoKey(key, e->text()); });
}

void TListingView::DoKey(TListingKey key, const QString& keyText) {
    using A = TListingAction;
    const TTextPos caret = caret_;
    const bool select = key.select;
    // Left and Right without Shift first collapse a selection to its side.
    const bool collapse = !select && HasSelection();
    switch (key.action) {
        // A long copy looks at the events: it starts once the key's handler
        // has returned.
        case A::kCopy:
            if (CopyLooksAtEvents(store_, SelectionStart(), SelectionEnd()))
                return PostWork(this, [this] { Copy(); });
            Copy();
            return;
        case A::kCut:
            if (CopyLooksAtEvents(store_, SelectionStart(), SelectionEnd()))
                return PostWork(this, [this] { Cut(); });
            return Cut();
        case A::kPaste:
            return Paste();
        case A::kSelectAll:
            return SelectAll();
        case A::kUndo:
            return Undo();
        case A::kRedo:
            return Redo();
        case A::kNextChar:
            return MoveFlat(collapse ? SelectionEnd() : NextChar(caret), select);
        case A::kPreviousChar:
            return MoveFlat(collapse ? SelectionStart() : PreviousChar(caret), select);
        case A::kNextWord:
            return MoveFlat(WordRight(caret), select);
        case A::kPreviousWord:
            return MoveFlat(WordLeft(caret), select);
        case A::kNextLine:
        case A::kPreviousLine:
        case A::kNextPage:
        case A::kPreviousPage: {
            const bool down = key.action == A::kNextLine || key.action == A::kNextPage;
            const bool byPage = key.action == A::kNextPage || key.action == A::kPreviousPage;
            const int lines = byPage ? VisibleLines() : 1;
            return MoveKeepingGoal(LineMove(down ? lines : -lines, byPage), select);
        }
        case A::kLineStart:
            return MoveFlat({caret.line, 0}, select);
        case A::kLineEnd:
            return MoveFlat({caret.line, static_cast<long long>(store_.LineUnits(caret.line))},
                            select);
        case A::kTextStart:
            return MoveFlat({0, 0}, select);
        case A::kTextEnd:
            return MoveFlat(store_.EndPos(), select);
        case A::kDeleteWordBefore:
        case A::kDeleteWordAfter:
        case A::kDeleteBefore:
        case A::kDeleteAfter:
            // Without a selection, the stretch the key covers is selected first.
            if (!HasSelection()) {
                anchor_ = key.action == A::kDeleteWordBefore  ? WordLeft(caret)
                          : key.action == A::kDeleteWordAfter ? WordRight(caret)
                          : key.action == A::kDeleteBefore    ? PreviousChar(caret)
                                                              : NextChar(caret);
            }
            return DeleteSelection();
        case A::kNewLine:
            return InsertText(QStringLiteral("\n"));
        case A::kType:
            return ReplaceText(keyText, true);
        case A::kNone:
            return;
    }
}

void TListingView::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty())
        ShowFailures([&] { InsertText(e->commitString()); });
    e->accept();
}

QVariant TListingView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            return QRect(CharacterRect(caret_).topLeft(), QSize(1, metrics_.LineHeight()));
        case Qt::ImSurroundingText:
            return LineText(caret_.line);
        case Qt::ImCursorPosition:
            return static_cast<int>(caret_.column);
        case Qt::ImAnchorPosition:
            return static_cast<int>(anchor_.line == caret_.line ? anchor_.column : caret_.column);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TListingView::contextMenuEvent(QContextMenuEvent* e) {
    // In the window's language, like its captions.
    QMenu menu(this);
    auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                   std::function<void()> action) {
        QAction* item = menu.addAction(text);
        item->setShortcut(QKeySequence(key));
        item->setEnabled(enabled);
        // Each entry acts once the menu's loop has ended: a long copy looks
        // at the events, and must not start inside the menu's handler.
        connect(item, &QAction::triggered, this, Posted(this, std::move(action)));
    };
    const bool selection = HasSelection();
    add(Translated("&Отменить"), QKeySequence::Undo, edits_.CanUndo(), [this] { Undo(); });
    add(Translated("&Повторить"), QKeySequence::Redo, edits_.CanRedo(), [this] { Redo(); });
    menu.addSeparator();
    add(Translated("&Вырезать"), QKeySequence::Cut, selection, [this] { Cut(); });
    add(Translated("&Копировать"), QKeySequence::Copy, selection, [this] { Copy(); });
    add(Translated("Вст&авить"), QKeySequence::Paste, ClipboardHasText(), [this] { Paste(); });
    add(Translated("&Удалить"), QKeySequence::Delete, selection, [this] { DeleteSelection(); });
    menu.addSeparator();
    add(Translated("Выделить &всё"), QKeySequence::SelectAll, true, [this] { SelectAll(); });
    menu.exec(e->globalPos());
    e->accept();
}
