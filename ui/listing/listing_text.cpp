// Converting the listing's lines to Qt strings a block at a time, and the
// clipboard data that hands out its bytes, never throwing into Qt: a
// clipboard request is served from Qt's event loop.
#include "ui/listing/listing_text.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <QVariant>
#include <new>
#include <string_view>
#include <utility>

#include "core/exceptions.h"
#include "ui/window/error_box.h"

QString LineText(const TListingStore& store, std::size_t line) {
    if (line >= store.LineCount())
        return {};
    const std::string_view bytes = store.LineBytes(line);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString TextBetween(const TListingStore& store, TTextPos from, TTextPos to) {
    try {
        if (from.line == to.line)
            return LineText(store, from.line).mid(from.column, to.column - from.column);
        // UTF-16 never needs more code units than UTF-8 has bytes, so this
        // bounds the string; with the conversion buffer of one block it is
        // all we build.
        const std::uint64_t units =
            store.Lines().TotalBytes(from.line, to.line + 1) + (to.line - from.line);
        store.CheckFits(units * sizeof(QChar) + 2 * kBlockBytes);
        QString text;
        text.reserve(static_cast<qsizetype>(units));
        text += LineText(store, from.line).mid(from.column);
        text += QChar('\n');
        store.Lines().ForEachChunk(from.line + 1, to.line, [&](std::string_view chunk) {
            text += QString::fromUtf8(chunk.data(), static_cast<qsizetype>(chunk.size()));
        });
        text += LineText(store, to.line).left(to.column);
        return text;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

namespace {

bool IsText(const QString& mimeType) {
    return mimeType == QLatin1String("text/plain") ||
           mimeType == QLatin1String("text/plain;charset=utf-8");
}

// The box opens once the request has been answered: a modal box inside
// Qt's clipboard handling would hold the requesting program waiting. One
// paste asks twice (the text with and without its charset): one box.
void TellTooLargeToHandOver() {
    static bool queued = false;
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            queued = false;
            ShowErrorBox(kCopyTooLargeToHandOver);
        },
        Qt::QueuedConnection);
}

}  // namespace

TListingMimeData::TListingMimeData(QByteArray utf8, TFitsInMemory fits)
    : utf8_(std::move(utf8)), fits_(std::move(fits)) {}

QStringList TListingMimeData::formats() const {
    return {QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8")};
}

bool TListingMimeData::hasFormat(const QString& mimeType) const {
    return IsText(mimeType);
}

QVariant TListingMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!IsText(mimeType))
        return {};
    if (type.id() != QMetaType::QString)
        return utf8_;
    try {
        // Two bytes a unit, no more units than bytes.
        if (!fits_ || fits_(static_cast<std::uint64_t>(utf8_.size()) * 2))
            return QString::fromUtf8(utf8_);
    } catch (...) {
        // Only this request fails: Qt would end the program on a throw.
    }
    TellTooLargeToHandOver();
    return {};
}
