// Clear and append go straight to the view; only an append that makes the
// storage grow asks the memory budget, once per block of about 64 KiB.
#include "ui/listing/view_listing.h"

#include <new>
#include <utility>

#include "core/exceptions.h"
#include "core/memory_budget.h"

TViewListing::TViewListing(TListingView& view, TListingView::TFitsInMemory fits)
    : view_(view), fits_(std::move(fits)) {
    if (!fits_)
        fits_ = [](std::uint64_t bytes) { return FitsInMemory(bytes); };
}

void TViewListing::Clear() {
    view_.Clear();
}

void TViewListing::Append(std::string_view line) {
    const std::uint64_t growth = view_.AppendGrowthBytes(line);
    if (growth != 0 && !fits_(growth))
        throw EOutOfMemory();
    try {
        view_.AppendLine(line);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}
