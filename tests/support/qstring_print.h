// Readable failures in the window tests: GoogleTest prints a QString as its
// text (the first 200 characters of a long one, and its length), not as code
// units.
#pragma once

#include <ostream>

#include <QString>

inline void PrintTo(const QString& text, std::ostream* out) {
    const QString shown = text.size() > 200 ? text.left(200) + QStringLiteral("...") : text;
    *out << '"' << shown.toStdString() << "\" (" << text.size() << " units)";
}
