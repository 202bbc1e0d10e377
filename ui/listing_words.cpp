// Word moves on Unicode's word boundaries: a number such as "4,96650248938901"
// is one word, and so is a word with combining marks.
#include "ui/listing_words.h"

#include <QTextBoundaryFinder>

namespace {

// Spaces and punctuation have boundaries too, so the word moves stop just where an item begins.
bool StartsWord(const QTextBoundaryFinder& finder) {
    return (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) != 0;
}

}  // namespace

// The search begins past column, so a caret already at a word start moves on; with no later word
// it lands at the line's end.
long long NextWordStart(const QString& line, long long column) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    finder.setPosition(static_cast<qsizetype>(column));
    while (finder.toNextBoundary() >= 0) {
        if (StartsWord(finder))
            return finder.position();
    }
    return line.size();
}

long long PreviousWordStart(const QString& line, long long column) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    finder.setPosition(static_cast<qsizetype>(column));
    while (finder.toPreviousBoundary() >= 0) {
        if (StartsWord(finder))
            return finder.position();
    }
    return 0;
}

// In "ab cd", column 2 still gives {0, 2}, because a column at a word's end counts as inside it,
// while column 3 gives {3, 5}.
std::pair<long long, long long> WordAround(const QString& line, long long column) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    long long start = -1;
    for (qsizetype pos = 0; pos >= 0 && pos <= line.size(); pos = finder.toNextBoundary()) {
        const auto reasons = finder.boundaryReasons();
        // Tested before start is overwritten below, since one boundary can end a word and begin
        // the next.
        if ((reasons & QTextBoundaryFinder::EndOfItem) && start >= 0 && column <= pos)
            return {start, pos};
        if (pos > column)
            break;
        start = (reasons & QTextBoundaryFinder::StartOfItem) ? pos : -1;
    }
    // An empty range: the column touches no word.
    return {column, column};
}
