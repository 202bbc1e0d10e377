// Editing the listing's text with undo on Qt's QUndoStack. Each step keeps
// what its edit removed as the store hands it back, whole blocks moved rather
// than copied, so even an edit over millions of lines can be undone at no
// extra memory; typed characters merge into one step, as a typed word.
#pragma once

#include <QString>
#include <QUndoStack>

#include "ui/listing/listing_store.h"

class TListingEdits {
public:
    explicit TListingEdits(TListingStore& store);

    // Replaces [from, to) by text whose lines are separated by '\n'; returns
    // the place after it. Throws EOutOfMemory, changing nothing, when the
    // edit does not fit.
    TTextPos Replace(TTextPos from, TTextPos to, const QString& text, bool typing);
    // Take back the last step and do it again; false when there is none.
    // Afterwards [*from, *to) is the text the step put in place.
    bool Undo(TTextPos* from, TTextPos* to);
    bool Redo(TTextPos* from, TTextPos* to);
    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    // Forgets every step, as a new run's listing does.
    void Clear() { stack_.clear(); }

private:
    void SwapStep(int index, TTextPos* from, TTextPos* to);

    TListingStore& store_;
    QUndoStack stack_;
};
