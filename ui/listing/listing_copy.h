// Copying a stretch of the listing for the clipboard: its UTF-8 bytes, lines
// joined by '\n', the very bytes another program is handed. A large stretch
// is read in slices between looks at the events, while a dialog shows how far
// the copy is and can cancel it, and the window's controls get no input: a
// copy of 50 million lines kept the window frozen for 7.8-10.9 s, and what was
// typed meanwhile acted afterwards on a screen that had changed.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

#include "ui/listing/listing_store.h"

class QWidget;

// A copy of more bytes than this shows its dialog at once; a smaller one is
// made in one go, in some 30 ms at most, with the input queued meanwhile.
inline constexpr std::uint64_t kCopyInOneGoBytes = std::uint64_t{32} << 20;

// Whether a copy of [from, to) shows its dialog and looks at the events.
inline bool CopyLooksAtEvents(const TListingStore& store, TTextPos from, TTextPos to) {
    return store.Lines().TotalBytes(from.line, to.line + 1) + (to.line - from.line) >
           kCopyInOneGoBytes;
}

// The bytes of [from, to), or nothing when the copy was cancelled: by its
// dialog, Esc, the window closing or the text changing meanwhile. Throws
// EOutOfMemory when they would not fit. window: the dialog's parent, whose
// controls get no input while it shows.
std::optional<QByteArray> CopyListingText(const TListingStore& store, TTextPos from, TTextPos to,
                                          QWidget* window);
