// Measuring listing lines: QTextLayout for lines up to kShapedLine units, a
// per-character advance table beyond, where shaping a whole line of 100,000
// characters for every caret move or paint would take seconds.
#include "ui/listing/listing_metrics.h"

#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <climits>

namespace {

// Lines up to this many UTF-16 units are shaped whole for measuring and
// drawing; longer ones are measured per character and drawn in part.
constexpr qsizetype kShapedLine = 2000;

bool IsLowSurrogateAt(const QString& text, qsizetype i) {
    return i > 0 && i < text.size() && text.at(i).isLowSurrogate() &&
           text.at(i - 1).isHighSurrogate();
}

}  // namespace

TListingMetrics::TListingMetrics(const QFont& font) : font_(font), metrics_(font) {}

void TListingMetrics::SetFont(const QFont& font) {
    font_ = font;
    metrics_ = QFontMetrics(font);
    advance_.clear();
    layout_.reset();
}

QTextLine TListingMetrics::Line(const QString& text) const {
    if (!layout_ || text != laidOutText_) {
        auto layout = std::make_unique<QTextLayout>(text, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        layout_ = std::move(layout);
        laidOutText_ = text;
    }
    return layout_->lineAt(0);
}

int TListingMetrics::LineHeight() const {
    return std::max(1, metrics_.lineSpacing());
}

int TListingMetrics::Advance(const QString& text, qsizetype i) const {
    const char16_t unit = text.at(i).unicode();
    if (QChar::isSurrogate(unit)) {
        // A pair measures as one character, on its first half.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size())
            return metrics_.horizontalAdvance(text.mid(i, 2));
        return 0;
    }
    if (advance_.empty())
        advance_.assign(0x10000, -1);
    int& advance = advance_[unit];
    if (advance < 0)
        advance = metrics_.horizontalAdvance(QChar(unit));
    return advance;
}

int TListingMetrics::ColumnX(const QString& text, long long column) const {
    if (text.size() <= kShapedLine) {
        return qRound(Line(text).cursorToX(static_cast<int>(column)));
    }
    long long x = 0;
    for (qsizetype i = 0; i < column; ++i)
        x += Advance(text, i);
    return static_cast<int>(std::min<long long>(x, INT_MAX / 2));
}

long long TListingMetrics::ColumnAt(const QString& text, int x) const {
    if (text.size() <= kShapedLine) {
        return Line(text).xToCursor(x, QTextLine::CursorBetweenCharacters);
    }
    qsizetype column = 0;
    long long left = 0;
    while (column < text.size()) {
        const int advance = Advance(text, column);
        if (x - left <= left + advance - x)
            break;
        left += advance;
        ++column;
    }
    if (IsLowSurrogateAt(text, column))
        --column;
    return column;
}

int TListingMetrics::CharWidth(const QString& text, long long column) const {
    if (column >= text.size())
        return SpaceWidth();
    if (text.size() <= kShapedLine) {
        const QTextLine line = Line(text);
        const int next = layout_->nextCursorPosition(static_cast<int>(column));
        return qRound(line.cursorToX(next) - line.cursorToX(static_cast<int>(column)));
    }
    return Advance(text, static_cast<qsizetype>(column));
}

void TListingMetrics::Draw(QPainter& painter, const QString& text, int left, int baseline,
                           int width) const {
    if (text.size() <= kShapedLine) {
        painter.drawText(left, baseline, text);
        return;
    }
    // Only the part of a long line that falls on screen.
    long long x = left;
    qsizetype from = 0;
    while (from < text.size() && x + Advance(text, from) < 0)
        x += Advance(text, from++);
    if (IsLowSurrogateAt(text, from))
        x -= Advance(text, --from);
    qsizetype to = from;
    long long right = x;
    while (to < text.size() && right <= width)
        right += Advance(text, to++);
    if (to < text.size() && IsLowSurrogateAt(text, to))
        ++to;
    painter.drawText(static_cast<int>(x), baseline, text.mid(from, to - from));
}
