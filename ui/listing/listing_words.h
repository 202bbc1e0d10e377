// Word boundaries within one line of the listing, as Unicode defines them
// (QTextBoundaryFinder): for Ctrl+arrows, a double click and assistive tools.
#pragma once

#include <QString>
#include <utility>

// The start of the next word after column, or the line's end.
long long NextWordStart(const QString& line, long long column);
// The start of the word before column (or containing it), or 0.
long long PreviousWordStart(const QString& line, long long column);
// The word that contains column or touches it, as [start, end); an empty
// range at column where there is none.
std::pair<long long, long long> WordAround(const QString& line, long long column);
