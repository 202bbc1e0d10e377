// TQtSurface in the window's font and text colour; PNG through QImage into a
// file that replaces the target only when complete.
#include "cli/qt_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPalette>

#include "cli/atomic_file.h"
#include "cli/usage_error.h"
#include "ui/qt_surface.h"
#include "ui/window_fonts.h"

std::unique_ptr<TSurface> TQtPictureWriter::MakeSurface(std::int32_t width, std::int32_t height) {
    // The plots' labels take the window-text colour of the application's palette.
    return std::make_unique<TQtSurface>(width, height, WindowFont(),
                                        QGuiApplication::palette().color(QPalette::WindowText));
}

void TQtPictureWriter::WritePng(const TSurface& surface, const std::string& path) {
    const auto& qtSurface = dynamic_cast<const TQtSurface&>(surface);
    const QImage picture = qtSurface.Picture();
    if (picture.isNull())
        throw EUsage("cannot write " + path + ": Out of memory");
    TAtomicFile file(path);
    // Qt writes into the file we opened; it is closed and renamed by Commit.
    QFile target;
    if (!target.open(file.Stream(), QIODevice::WriteOnly))
        throw EUsage("cannot write " + path + ": " + target.errorString().toStdString());
    QImageWriter writer(&target, "png");
    if (!writer.write(picture))
        throw EUsage("cannot write " + path + ": " + writer.errorString().toStdString());
    target.close();
    file.Commit();
}
