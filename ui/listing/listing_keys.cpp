// The key table: standard keys as the desktop's key scheme defines them, a
// few bare keys whatever their modifiers, and typed text.
#include "ui/listing/listing_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <variant>

namespace {

using A = TListingAction;

// A key whatever its modifiers.
struct TBareKey {
    Qt::Key key;
};
// Exactly this key with these modifiers (the keypad's aside).
struct TExactKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

struct TKeyRow {
    std::variant<QKeySequence::StandardKey, TBareKey, TExactKey> key;
    TListingAction action;
    bool select;  // a move that extends the selection
    bool beforeShortcuts;
};

// The first row that matches with an action gives the action; any matching
// row may claim the key before the window's shortcuts. Each reader stops at
// its first answer: a match asks the key scheme, a few microseconds each.
const TKeyRow kKeys[] = {
    {QKeySequence::Copy, A::kCopy, false, true},
    {QKeySequence::Cut, A::kCut, false, true},
    {QKeySequence::Paste, A::kPaste, false, true},
    {QKeySequence::SelectAll, A::kSelectAll, false, true},
    {QKeySequence::Undo, A::kUndo, false, true},
    {QKeySequence::Redo, A::kRedo, false, true},
    // Ctrl+Y and Ctrl+Shift+Z redo whatever the desktop's key scheme says.
    {TExactKey{Qt::Key_Y, Qt::ControlModifier}, A::kRedo, false, true},
    {TExactKey{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, A::kRedo, false, true},
    {QKeySequence::MoveToNextChar, A::kNextChar, false, false},
    {QKeySequence::MoveToPreviousChar, A::kPreviousChar, false, false},
    {QKeySequence::SelectNextChar, A::kNextChar, true, false},
    {QKeySequence::SelectPreviousChar, A::kPreviousChar, true, false},
    {QKeySequence::MoveToNextWord, A::kNextWord, false, true},
    {QKeySequence::MoveToPreviousWord, A::kPreviousWord, false, true},
    {QKeySequence::SelectNextWord, A::kNextWord, true, true},
    {QKeySequence::SelectPreviousWord, A::kPreviousWord, true, true},
    {QKeySequence::MoveToNextLine, A::kNextLine, false, false},
    {QKeySequence::MoveToPreviousLine, A::kPreviousLine, false, false},
    {QKeySequence::SelectNextLine, A::kNextLine, true, false},
    {QKeySequence::SelectPreviousLine, A::kPreviousLine, true, false},
    {QKeySequence::MoveToNextPage, A::kNextPage, false, false},
    {QKeySequence::MoveToPreviousPage, A::kPreviousPage, false, false},
    {QKeySequence::SelectNextPage, A::kNextPage, true, false},
    {QKeySequence::SelectPreviousPage, A::kPreviousPage, true, false},
    {QKeySequence::MoveToStartOfLine, A::kLineStart, false, false},
    {QKeySequence::MoveToStartOfBlock, A::kLineStart, false, false},
    {QKeySequence::MoveToEndOfLine, A::kLineEnd, false, false},
    {QKeySequence::MoveToEndOfBlock, A::kLineEnd, false, false},
    {QKeySequence::SelectStartOfLine, A::kLineStart, true, false},
    {QKeySequence::SelectStartOfBlock, A::kLineStart, true, false},
    {QKeySequence::SelectEndOfLine, A::kLineEnd, true, false},
    {QKeySequence::SelectEndOfBlock, A::kLineEnd, true, false},
    {QKeySequence::MoveToStartOfDocument, A::kTextStart, false, true},
    {QKeySequence::MoveToEndOfDocument, A::kTextEnd, false, true},
    {QKeySequence::SelectStartOfDocument, A::kTextStart, true, true},
    {QKeySequence::SelectEndOfDocument, A::kTextEnd, true, true},
    {QKeySequence::DeleteStartOfWord, A::kDeleteWordBefore, false, true},
    {QKeySequence::DeleteEndOfWord, A::kDeleteWordAfter, false, true},
    {TBareKey{Qt::Key_Backspace}, A::kDeleteBefore, false, true},
    {QKeySequence::Delete, A::kDeleteAfter, false, false},
    {TBareKey{Qt::Key_Delete}, A::kDeleteAfter, false, true},
    {TBareKey{Qt::Key_Return}, A::kNewLine, false, true},
    {TBareKey{Qt::Key_Enter}, A::kNewLine, false, true},
    // Home and End with any modifier stay in the area, done or not.
    {TBareKey{Qt::Key_Home}, A::kNone, false, true},
    {TBareKey{Qt::Key_End}, A::kNone, false, true},
};

bool Matches(const TKeyRow& row, const QKeyEvent* e) {
    if (const auto* standard = std::get_if<QKeySequence::StandardKey>(&row.key))
        return e->matches(*standard);
    if (const auto* bare = std::get_if<TBareKey>(&row.key))
        return e->key() == bare->key;
    const auto& exact = std::get<TExactKey>(row.key);
    return e->key() == exact.key && (e->modifiers() & ~Qt::KeypadModifier) == exact.modifiers;
}

}  // namespace

TListingKey ListingKeyAction(const QKeyEvent* e) {
    for (const TKeyRow& row : kKeys) {
        if (row.action != A::kNone && Matches(row, e))
            return {row.action, row.select};
    }
    const QString text = e->text();
    // Ctrl+Alt is AltGr on many keyboards: its text is typed.
    const auto modifiers = e->modifiers();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier)))
        return {A::kType, false};
    return {};
}

bool ListingKeyBeforeShortcuts(const QKeyEvent* e) {
    for (const TKeyRow& row : kKeys) {
        if (row.beforeShortcuts && Matches(row, e))
            return true;
    }
    // Typed text without Ctrl or Alt; Alt+letter stays the buttons' accelerator.
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
