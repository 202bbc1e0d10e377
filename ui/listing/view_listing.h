// The run's listing written into the window's listing area, refusing a line
// for which the area's storage could not grow instead of letting the process
// be killed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "present/listing/listing.h"
#include "ui/listing/listing_view.h"

class TViewListing : public TListing {
public:
    // fits answers whether an allocation of that many bytes can be made; by
    // default FitsInMemory. Tests hand in a small budget.
    explicit TViewListing(TListingView& view, TListingView::TFitsInMemory fits = {});

    void Clear() override;
    // Throws EOutOfMemory when the storage must grow and the growth does not
    // fit; every line appended before stays, and the view goes on working.
    void Append(std::string_view line) override;

private:
    TListingView& view_;
    TListingView::TFitsInMemory fits_;
};
