// The error box and the failure guard of the slots.
#include "ui/window/error_box.h"

#include <exception>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <QWidget>

#include "present/listing/failure_text.h"

namespace {

TErrorSink& Sink() {
    static TErrorSink sink;
    return sink;
}

// Characters of a quote kept at each end: about 80 characters in all keep
// the unbroken word a quote may be narrower than the smallest screen, and the
// box a few lines high.
constexpr qsizetype kQuoteEndChars = 40;
// A message without a quote is cut only when it is far longer than any the
// program writes itself.
constexpr qsizetype kMessageEndChars = 150;

// The text from..to with its middle replaced by "…" when it has more than
// 2 * keep + 1 characters (grapheme clusters, so a character is never split).
QString ShortenedMiddle(const QString& text, qsizetype from, qsizetype to, qsizetype keep) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    std::vector<qsizetype> bounds;  // grapheme starts in from..to, and to
    graphemes.setPosition(from);
    for (qsizetype at = from; at != -1 && at <= to; at = graphemes.toNextBoundary()) {
        bounds.push_back(at);
    }
    const auto count = static_cast<qsizetype>(bounds.size()) - 1;
    if (count <= 2 * keep + 1) {
        return text;
    }
    const qsizetype headEnd = bounds[static_cast<std::size_t>(keep)];
    const qsizetype tailStart = bounds[static_cast<std::size_t>(count - keep)];
    return text.left(headEnd) + QChar(0x2026) + text.mid(tailStart);
}

}  // namespace

TErrorBoxContent ErrorBoxContent(std::string_view message) {
    const QString whole = ErrorBoxText(message);
    const qsizetype open = whole.indexOf(QLatin1Char('\''));
    const qsizetype close = whole.lastIndexOf(QLatin1Char('\''));
    const QString shown = open >= 0 && close > open
                              ? ShortenedMiddle(whole, open + 1, close, kQuoteEndChars)
                              : ShortenedMiddle(whole, 0, whole.size(), kMessageEndChars);
    if (shown == whole) {
        return {whole, {}};
    }
    return {shown, whole};
}

QString ErrorBoxText(std::string_view message) {
    return QString::fromStdString(FailureText(message));
}

void ShowErrorBox(std::string_view message) {
    if (Sink()) {
        Sink()(ErrorBoxText(message));
        return;
    }
    const TErrorBoxContent content = ErrorBoxContent(message);
    // Parented to the active window so that focus returns there afterwards.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Vitrell"), content.text,
                                QMessageBox::Ok, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!content.details.isEmpty()) {
        box->setDetailedText(content.details);
    }
    // A typed text such as "<b>" comes back in the message; it is shown as typed.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    // Shown, not run in an event loop of its own: a failure can come from
    // inside any handler, a paint or a key, and a loop spun there could
    // delete the widget that handler runs in. Modal, it blocks the input
    // all the same until it is dismissed.
    box->show();
}

void SetErrorSink(TErrorSink sink) {
    Sink() = std::move(sink);
}

void ShowFailures(const std::function<void()>& action) noexcept {
    // Showing the box allocates too; a failure there has nowhere left to go.
    try {
        try {
            action();
        } catch (...) {
            ShowErrorBox(CurrentFailureMessage());
        }
    } catch (...) {
    }
}
