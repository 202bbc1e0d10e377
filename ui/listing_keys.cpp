// The key table: standard keys as the desktop's key scheme defines them, a
// few bare keys whatever their modifiers, and typed text.
#include "ui/listing_keys.h"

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
    bool beforeShortcuts;
};

// The first row that matches with an action gives the action; any matching
// row may claim the key before the window's shortcuts. Each reader stops at
// its first answer: a match asks the key scheme, a few microseconds each.
const TKeyRow kKeys[] = {
    {QKeySequence::Copy, A::kCopy, true},
    {QKeySequence::Cut, A::kCut, true},
    {QKeySequence::Paste, A::kPaste, true},
    {QKeySequence::SelectAll, A::kSelectAll, true},
    {QKeySequence::Undo, A::kUndo, true},
    {QKeySequence::Redo, A::kRedo, true},
    // Ctrl+Y and Ctrl+Shift+Z redo whatever the desktop's key scheme says.
    {TExactKey{Qt::Key_Y, Qt::ControlModifier}, A::kRedo, true},
    {TExactKey{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, A::kRedo, true},
    {QKeySequence::MoveToNextChar, A::kNextChar, false},
    {QKeySequence::MoveToPreviousChar, A::kPreviousChar, false},
    {QKeySequence::SelectNextChar, A::kSelectNextChar, false},
    {QKeySequence::SelectPreviousChar, A::kSelectPreviousChar, false},
    {QKeySequence::MoveToNextWord, A::kNextWord, true},
    {QKeySequence::MoveToPreviousWord, A::kPreviousWord, true},
    {QKeySequence::SelectNextWord, A::kSelectNextWord, true},
    {QKeySequence::SelectPreviousWord, A::kSelectPreviousWord, true},
    {QKeySequence::MoveToNextLine, A::kNextLine, false},
    {QKeySequence::MoveToPreviousLine, A::kPreviousLine, false},
    {QKeySequence::SelectNextLine, A::kSelectNextLine, false},
    {QKeySequence::SelectPreviousLine, A::kSelectPreviousLine, false},
    {QKeySequence::MoveToNextPage, A::kNextPage, false},
    {QKeySequence::MoveToPreviousPage, A::kPreviousPage, false},
    {QKeySequence::SelectNextPage, A::kSelectNextPage, false},
    {QKeySequence::SelectPreviousPage, A::kSelectPreviousPage, false},
    {QKeySequence::MoveToStartOfLine, A::kLineStart, false},
    {QKeySequence::MoveToStartOfBlock, A::kLineStart, false},
    {QKeySequence::MoveToEndOfLine, A::kLineEnd, false},
    {QKeySequence::MoveToEndOfBlock, A::kLineEnd, false},
    {QKeySequence::SelectStartOfLine, A::kSelectLineStart, false},
    {QKeySequence::SelectStartOfBlock, A::kSelectLineStart, false},
    {QKeySequence::SelectEndOfLine, A::kSelectLineEnd, false},
    {QKeySequence::SelectEndOfBlock, A::kSelectLineEnd, false},
    {QKeySequence::MoveToStartOfDocument, A::kTextStart, true},
    {QKeySequence::MoveToEndOfDocument, A::kTextEnd, true},
    {QKeySequence::SelectStartOfDocument, A::kSelectTextStart, true},
    {QKeySequence::SelectEndOfDocument, A::kSelectTextEnd, true},
    {QKeySequence::DeleteStartOfWord, A::kDeleteWordBefore, true},
    {QKeySequence::DeleteEndOfWord, A::kDeleteWordAfter, true},
    {TBareKey{Qt::Key_Backspace}, A::kDeleteBefore, true},
    {QKeySequence::Delete, A::kDeleteAfter, false},
    {TBareKey{Qt::Key_Delete}, A::kDeleteAfter, true},
    {TBareKey{Qt::Key_Return}, A::kNewLine, true},
    {TBareKey{Qt::Key_Enter}, A::kNewLine, true},
    // Home and End with any modifier stay in the area, done or not.
    {TBareKey{Qt::Key_Home}, A::kNone, true},
    {TBareKey{Qt::Key_End}, A::kNone, true},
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

TListingAction ListingKeyAction(const QKeyEvent* e) {
    for (const TKeyRow& row : kKeys) {
        if (row.action != A::kNone && Matches(row, e))
            return row.action;
    }
    const QString text = e->text();
    // Ctrl+Alt is AltGr on many keyboards: its text is typed.
    const auto modifiers = e->modifiers();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier)))
        return A::kType;
    return A::kNone;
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
