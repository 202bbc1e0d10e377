// The decimal separator of the user's regional settings, as the run reads it
// at every conversion. The window re-reads it when the settings change.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "core/decimal_separator.h"

// The separator for a locale's decimal point: its UTF-8 when it is exactly
// one character (one code point), else ".".
std::string SeparatorFromDecimalPoint(const QString& decimalPoint);

class TLocaleSeparator : public TDecimalSeparator {
public:
    TLocaleSeparator();
    std::string_view Current() const override { return separator_; }
    // Reads QLocale::system() again; called on QEvent::LocaleChange.
    void Reread();

private:
    std::string separator_;
};
