// The keys of the listing area: one table from a key to what it does, read
// both when the window asks whether the area takes a key before its
// shortcuts (ShortcutOverride) and when the key arrives.
#pragma once

class QKeyEvent;

enum class TListingAction {
    kNone,
    kCopy,
    kCut,
    kPaste,
    kSelectAll,
    kUndo,
    kRedo,
    kNextChar,
    kPreviousChar,
    kNextWord,
    kPreviousWord,
    kNextLine,
    kPreviousLine,
    kNextPage,
    kPreviousPage,
    kLineStart,
    kLineEnd,
    kTextStart,
    kTextEnd,
    kDeleteWordBefore,
    kDeleteWordAfter,
    kDeleteBefore,
    kDeleteAfter,
    kNewLine,
    // The key's text goes in at the caret.
    kType,
};

// A key's action; a move with Shift held extends the selection.
struct TListingKey {
    TListingAction action = TListingAction::kNone;
    bool select = false;
};

// What a key does here; kNone leaves it to the window.
TListingKey ListingKeyAction(const QKeyEvent* e);
// Whether the area takes the key before the window's shortcuts and its
// default button: Enter types a line break here, Ctrl+A selects the listing.
bool ListingKeyBeforeShortcuts(const QKeyEvent* e);
