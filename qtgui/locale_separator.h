// The decimal separator of the user's regional settings, as the run reads it
// at every conversion. The window re-reads it when the settings change.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QString>

#include "core/decimal_separator.h"

// The separator for a locale's decimal point: its UTF-8 when it is exactly
// one character (one code point), else ".".
std::string SeparatorFromDecimalPoint(const QString& decimalPoint);

// Where the locale's decimal point is read: the system locale in the program,
// a variable in tests that change it between two runs.
using TDecimalPointSource = std::function<QString()>;
QString SystemDecimalPoint();

class TLocaleSeparator : public TDecimalSeparator {
public:
    // An empty source reads the system locale.
    explicit TLocaleSeparator(TDecimalPointSource source = {});
    std::string_view Current() const override { return separator_; }
    // Reads the locale again; called on QEvent::LocaleChange.
    void Reread();

private:
    TDecimalPointSource source_;
    std::string separator_;
};
