// A listing that keeps every line it is given, counts its clears and, when
// handed a log, notes each clear there in the order of the other calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "present/listing/listing.h"

namespace vitrell_test {

// What a listing and surfaces were asked to do, in the order asked.
using TCallLog = std::vector<std::string>;

class TRecordingListing : public TListing {
public:
    explicit TRecordingListing(TCallLog* log = nullptr) : log_(log) {}
    void Clear() override {
        lines.clear();
        ++clears;
        if (log_ != nullptr)
            log_->push_back("listing.Clear");
    }
    void Append(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
    int clears = 0;

private:
    TCallLog* log_;
};

}  // namespace vitrell_test
