// The run's listing on a stream: each line as it is appended, with its line
// break, so the lines written before a failure are out when it is reported.
// A line the stream refuses (a full disk, a closed standard output) ends the
// run at once with EUsage, instead of computing on for nobody.
#pragma once

#include <cstdio>
#include <string_view>

#include "present/listing/listing.h"

class TStreamListing : public TListing {
public:
    explicit TStreamListing(std::FILE* out) : out_(out) {}
    // A new run's listing starts on an empty stream.
    void Clear() override {}
    void Append(std::string_view line) override;

private:
    std::FILE* out_;
};
