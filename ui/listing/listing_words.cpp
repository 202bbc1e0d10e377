// Word moves on Unicode's word boundaries: a number such as "4,96650248938901"
// is one word, and so is a word with combining marks.
#include "ui/listing/listing_words.h"

#include <QTextBoundaryFinder>

namespace {

// The first boundary from column on, in the direction given, that starts a
// word; `none` where there is none.
long long WordStartFrom(const QString& line, long long column, bool forward, long long none) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    finder.setPosition(static_cast<qsizetype>(column));
    while ((forward ? finder.toNextBoundary() : finder.toPreviousBoundary()) >= 0) {
        if ((finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) != 0)
            return finder.position();
    }
    return none;
}

}  // namespace

long long NextWordStart(const QString& line, long long column) {
    return WordStartFrom(line, column, true, line.size());
}

long long PreviousWordStart(const QString& line, long long column) {
    return WordStartFrom(line, column, false, 0);
}

std::pair<long long, long long> WordAround(const QString& line, long long column) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    long long start = -1;
    for (qsizetype pos = 0; pos >= 0 && pos <= line.size(); pos = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        if ((reasons & QTextBoundaryFinder::EndOfItem) && start >= 0 && column <= pos)
            return {start, pos};
        if (pos > column)
            break;
        start = (reasons & QTextBoundaryFinder::StartOfItem) ? pos : -1;
    }
    return {column, column};
}
