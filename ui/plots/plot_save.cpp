// The save of a plot: Qt's file dialog, then the picture through a QSaveFile,
// so that a failed write never leaves half a file in place of a good one.
#include "ui/plots/plot_save.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include "core/exceptions.h"
#include "ui/plots/plot_image.h"
#include "ui/window/interface_language.h"

namespace {

// The folder of the last successful save in this session.
QString& LastFolder() {
    static QString folder;
    return folder;
}

QString StartFolder() {
    // A folder removed since the last save is not offered.
    if (!LastFolder().isEmpty() && QDir(LastFolder()).exists()) {
        return LastFolder();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

[[noreturn]] void FailToSave(const QString& path, const QString& reason) {
    throw EPlotExportError(QStringLiteral("Cannot save the picture to %1: %2")
                               .arg(path, reason)
                               .toUtf8()
                               .toStdString());
}

}  // namespace

QString AskPlotFileName(QWidget* parent, const QString& defaultName) {
    // Qt's own dialog on every desktop: it behaves and reads the same on the
    // accessibility bus everywhere, and tests can drive it.
    QFileDialog dialog(parent, Translated("Сохранить рисунок в PNG"),
                       QDir(StartFolder()).filePath(defaultName),
                       Translated("Рисунки PNG (*.png)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

void SavePlotPng(const TPlotImage& image, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        FailToSave(path, file.errorString());
    }
    // Written as the clipboard writes its image/png: Qt's PNG writer at its
    // default settings.
    QImageWriter writer(&file, "png");
    if (!writer.write(image.Picture())) {
        file.cancelWriting();
        FailToSave(path, writer.errorString());
    }
    if (!file.commit()) {
        FailToSave(path, file.errorString());
    }
    LastFolder() = QFileInfo(path).absolutePath();
}
