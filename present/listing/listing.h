// Where a run writes lines: the window's text area, or a test's vector.
#pragma once

#include <string_view>

class TListing {
public:
    virtual ~TListing() = default;
    virtual void Clear() = 0;
    // One complete line, without a line break; UTF-8.
    virtual void Append(std::string_view line) = 0;
};
