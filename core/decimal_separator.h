// Where the decimal separator comes from: the window supplies the user's
// locale, tests a fixed one. It is asked anew at every conversion, so a change
// of the regional settings between two runs changes the next one.
#pragma once

#include <string>
#include <string_view>

class TDecimalSeparator {
public:
    virtual ~TDecimalSeparator() = default;
    // One character, UTF-8 encoded ("," or "." in practice).
    virtual std::string_view Current() const = 0;
};

class TFixedSeparator : public TDecimalSeparator {
public:
    explicit TFixedSeparator(std::string separator) : separator_(std::move(separator)) {}
    std::string_view Current() const override { return separator_; }

private:
    std::string separator_;
};
