// The export's progress through the run's dialog, with the picture's words.
#include "ui/explorer/export_progress.h"

#include <QLocale>

#include "core/exceptions.h"
#include "ui/window/interface_language.h"

TExportProgress::TExportProgress(QWidget* window)
    : dialog_(window, nullptr, Translated("Vitrell: экспорт рисунка")) {}

TPictureProgress TExportProgress::Hook() {
    return [this](const TPictureReach& reach) { Reached(reach); };
}

void TExportProgress::Reached(const TPictureReach& reach) {
    const QLocale locale;
    // The points to come are the view's to know, not the picture's: the bar
    // shows that the export goes on, the text how far.
    QString text =
        Translated("Рисунок: %1 точек").arg(locale.toString(static_cast<qlonglong>(reach.points)));
    if (reach.bytes > 0) {
        text += Translated("\nЗаписано: %1")
                    .arg(locale.formattedDataSize(static_cast<qint64>(reach.bytes)));
    }
    dialog_.ReachedText(text, -1);
}

void SaveViewPictureWithProgress(QWidget* window, const TExplorerView& view,
                                 const TViewExport& choice, const QString& path,
                                 TFitsInMemory fits) {
    TExportProgress progress(window);
    try {
        SaveViewPicture(view, choice, path, {std::move(fits), progress.Hook()});
    } catch (const ERunCancelled&) {
        // The user's own choice: nothing to report, and nothing written.
    }
}
