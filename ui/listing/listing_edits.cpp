// Undo steps as QUndoCommands holding the store's records. The stack keeps
// the order, the limit and the merging of typed characters; the texts are
// swapped here before the stack's index moves, so a step that does not fit
// in memory changes nothing, the stack included, and nothing throws through
// Qt.
#include "ui/listing/listing_edits.h"

#include <QByteArray>
#include <QUndoCommand>
#include <memory>
#include <new>
#include <utility>

#include "core/exceptions.h"

namespace {

// Undo remembers this many steps.
constexpr int kUndoSteps = 100;
constexpr int kTypingId = 1;

// At from, the text up to end replaced what `other` holds; a swap puts
// `other` back and keeps what it replaced.
class TEditStep : public QUndoCommand {
public:
    TEditStep(TTextPos from, TTextPos end, TLineBlocks other, bool typing)
        : from_(from), end_(end), other_(std::move(other)), typing_(typing) {}

    int id() const override { return typing_ ? kTypingId : -1; }

    // A character typed just after the typed ones, removing nothing, joins them.
    bool mergeWith(const QUndoCommand* command) override {
        const auto* next = static_cast<const TEditStep*>(command);
        if (!typing_ || next->from_ != end_ || !next->other_.IsOneEmptyLine())
            return false;
        end_ = next->end_;
        return true;
    }

    void undo() override {}
    void redo() override {}

    void Swap(TListingStore& store) {
        TReplaced done =
            store.Replace(store.ClampPos(from_), store.ClampPos(end_), std::move(other_));
        other_ = std::move(done.removed);
        end_ = done.end;
        // A step done again is a step of its own: typing after it starts a new one.
        typing_ = false;
    }

    TTextPos From() const { return from_; }
    TTextPos End() const { return end_; }

private:
    TTextPos from_;
    TTextPos end_;
    TLineBlocks other_;
    bool typing_;
};

TEditStep* StepAt(const QUndoStack& stack, int index) {
    // The stack holds only steps made here.
    return static_cast<TEditStep*>(const_cast<QUndoCommand*>(stack.command(index)));
}

}  // namespace

TListingEdits::TListingEdits(TListingStore& store) : store_(store) {
    stack_.setUndoLimit(kUndoSteps);
}

TTextPos TListingEdits::Replace(TTextPos from, TTextPos to, const QString& text, bool typing) {
    // The text as UTF-8 and as blocks, with the conversion that makes them.
    store_.CheckFits(static_cast<std::uint64_t>(text.size()) * 8 + 2 * kBlockBytes);
    try {
        const QByteArray utf8 = text.toUtf8();
        TLineBlocks lines =
            TLineBlocks::FromUtf8({utf8.constData(), static_cast<std::size_t>(utf8.size())});
        TReplaced done = store_.Replace(from, to, std::move(lines));
        stack_.push(new TEditStep(from, done.end, std::move(done.removed), typing));
        return done.end;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

bool TListingEdits::Undo(TTextPos* from, TTextPos* to) {
    if (!stack_.canUndo())
        return false;
    SwapStep(stack_.index() - 1, from, to);
    stack_.undo();
    return true;
}

bool TListingEdits::Redo(TTextPos* from, TTextPos* to) {
    if (!stack_.canRedo())
        return false;
    SwapStep(stack_.index(), from, to);
    stack_.redo();
    return true;
}

// Undo and redo alike swap a step's text with the store's; the stack only
// moves once the swap has succeeded.
void TListingEdits::SwapStep(int index, TTextPos* from, TTextPos* to) {
    TEditStep* step = StepAt(stack_, index);
    try {
        step->Swap(store_);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    *from = step->From();
    *to = step->End();
}
