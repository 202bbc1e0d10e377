// Pixels within one line of the listing: where a column lies, which column
// lies under a point, and drawing the part of a line that is on screen.
// Lines of ordinary length are laid out whole by QTextLayout, so combining
// marks and kerning count; very long lines are measured per character.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

class TListingMetrics {
public:
    explicit TListingMetrics(const QFont& font);
    void SetFont(const QFont& font);

    int LineHeight() const;
    int Ascent() const { return metrics_.ascent(); }
    int SpaceWidth() const { return metrics_.horizontalAdvance(QChar(' ')); }
    int AverageCharWidth() const { return metrics_.averageCharWidth(); }
    // Pixels from a line's left edge to a column, and the column nearest x.
    int ColumnX(const QString& text, long long column) const;
    long long ColumnAt(const QString& text, int x) const;
    // The width of the character starting at column.
    int CharWidth(const QString& text, long long column) const;
    // Draws the part of a line between 0 and width, its left edge at left.
    void Draw(QPainter& painter, const QString& text, int left, int baseline, int width) const;

private:
    int Advance(const QString& text, qsizetype i) const;
    // The line laid out, kept for the next question about the same text: a
    // caret move asks two or three (ColumnX, CharWidth) in a row.
    QTextLine Line(const QString& text) const;

    QFont font_;
    QFontMetrics metrics_;
    // Advance of each UTF-16 unit in the font, -1 until measured.
    mutable std::vector<int> advance_;
    mutable QString laidOutText_;
    mutable std::unique_ptr<QTextLayout> layout_;
};
