// The error box and the failure guard of the slots.
#include "ui/error_box.h"

#include <exception>
#include <new>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "core/exceptions.h"

namespace {

TErrorSink& Sink() {
    static TErrorSink sink;
    return sink;
}

// The last character as a code point; a trailing surrogate pair counts as one.
char32_t LastCodePoint(const QString& text) {
    const QChar last = text.back();
    if (last.isLowSurrogate() && text.size() >= 2 && text.at(text.size() - 2).isHighSurrogate()) {
        return QChar::surrogateToUcs4(text.at(text.size() - 2), last);
    }
    return last.unicode();
}

}  // namespace

QString ErrorBoxText(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!text.isEmpty() && LastCodePoint(text) > U'.') {
        text += QLatin1Char('.');
    }
    return text;
}

void ShowErrorBox(std::string_view message) {
    const QString text = ErrorBoxText(message);
    if (Sink()) {
        Sink()(text);
        return;
    }
    // Parented to the active window so that focus returns there afterwards.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vitrell"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A typed text such as "<b>" comes back in the message; it is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void SetErrorSink(TErrorSink sink) {
    Sink() = std::move(sink);
}

void ShowFailures(const std::function<void()>& action) noexcept {
    // Showing the box allocates too; a failure there has nowhere left to go.
    try {
        try {
            action();
        } catch (const Exception& e) {
            ShowErrorBox(e.Message());
        } catch (const std::bad_alloc&) {
            ShowErrorBox("Out of memory");
        } catch (const std::exception& e) {
            ShowErrorBox(e.what());
        } catch (...) {
            ShowErrorBox({});
        }
    } catch (...) {
    }
}
