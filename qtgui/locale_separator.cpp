// Reads the decimal separator from the system locale.
#include "qtgui/locale_separator.h"

#include <utility>

#include <QLocale>

std::string SeparatorFromDecimalPoint(const QString& decimalPoint) {
    // A lone surrogate is half a character, not one.
    const bool oneUnit = decimalPoint.size() == 1 && !decimalPoint.at(0).isSurrogate();
    const bool onePair = decimalPoint.size() == 2 && decimalPoint.at(0).isHighSurrogate() &&
                         decimalPoint.at(1).isLowSurrogate();
    if (!oneUnit && !onePair) {
        return ".";
    }
    return decimalPoint.toStdString();
}

QString SystemDecimalPoint() {
    return QLocale::system().decimalPoint();
}

TLocaleSeparator::TLocaleSeparator(TDecimalPointSource source)
    : source_(source ? std::move(source) : TDecimalPointSource(SystemDecimalPoint)) {
    Reread();
}

void TLocaleSeparator::Reread() {
    separator_ = SeparatorFromDecimalPoint(source_());
}
