// The listing's UTF-8 lines as Qt strings, and the clipboard's copy of them:
// its UTF-8 bytes, handed to other programs as they are, and converted for
// this program's own paste only when that fits in memory.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <cstddef>

#include "ui/listing/listing_store.h"

QString LineText(const TListingStore& store, std::size_t line);
// The text from one place to a later one; throws EOutOfMemory when it would
// not fit the store's budget or an allocation fails.
QString TextBetween(const TListingStore& store, TTextPos from, TTextPos to);

// What the error box says when a request for the copy's text cannot be met.
inline constexpr char kCopyTooLargeToHandOver[] =
    "Скопированный текст слишком велик, чтобы передать его: не хватает памяти.";

// What the clipboard holds after a copy. Another program asks for the text
// as bytes (UTF-8) and gets the copy's own at once, whatever their size.
// A request for the text as a Qt string (this program's paste) converts it;
// when that does not fit in memory the request gets nothing and the error box
// says why, and the window, the listing and the copy stay.
class TListingMimeData : public QMimeData {
    Q_OBJECT

public:
    TListingMimeData(QByteArray utf8, TFitsInMemory fits);
    const QByteArray& Utf8() const { return utf8_; }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray utf8_;
    TFitsInMemory fits_;
};
