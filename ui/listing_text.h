// The listing's UTF-8 lines as Qt strings, and the clipboard's copy of them:
// built only when it fits in memory, and served to other programs so that a
// request that cannot be met fails alone.
#pragma once

#include <QMimeData>
#include <QString>
#include <cstddef>

#include "ui/listing_store.h"

QString LineText(const TListingStore& store, std::size_t line);
// The text from one place to a later one; throws EOutOfMemory when it would
// not fit the store's budget or an allocation fails.
QString TextBetween(const TListingStore& store, TTextPos from, TTextPos to);

// What the clipboard holds after a copy. Another program asks for the text
// as bytes (UTF-8), made on request; when they do not fit in memory that
// request gets nothing, and the window, the listing and the copy stay.
class TListingMimeData : public QMimeData {
    Q_OBJECT

public:
    TListingMimeData(QString text, TFitsInMemory fits);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString text_;
    TFitsInMemory fits_;
};
