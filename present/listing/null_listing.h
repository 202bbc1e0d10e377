// A listing that keeps nothing: for runs read from their samples (sweeps,
// the explorer's run made again, the icon) rather than from their lines.
#pragma once

#include <string_view>

#include "present/listing/listing.h"

class TNullListing : public TListing {
public:
    void Clear() override {}
    void Append(std::string_view /*line*/) override {}
};
