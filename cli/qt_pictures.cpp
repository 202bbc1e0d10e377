// TQtSurface in the window's font and text colour; PNG through QImage, and
// any picture through WritePicture, into the stream of a file that replaces
// the target only when committed.
#include "cli/qt_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPalette>

#include "cli/files/atomic_file.h"
#include "cli/usage_error.h"
#include "qtgui/picture_export.h"
#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"

std::unique_ptr<TSurface> TQtPictureWriter::MakeSurface(std::int32_t width, std::int32_t height) {
    // The plots' labels take the window-text colour of the application's palette.
    return std::make_unique<TQtSurface>(width, height, WindowFont(),
                                        QGuiApplication::palette().color(QPalette::WindowText));
}

void TQtPictureWriter::WritePng(const TSurface& surface, TAtomicFile& file) {
    const auto& qtSurface = dynamic_cast<const TQtSurface&>(surface);
    const QImage picture = qtSurface.Picture();
    const std::string& path = file.Path();
    if (picture.isNull())
        throw EUsage("cannot write " + path + ": Out of memory");
    // Qt writes straight to the descriptor of the file we opened, so a
    // refused write comes back with the system's reason; the caller closes
    // and commits the file.
    QFile target;
    if (!target.open(fileno(file.Stream()), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw EUsage("cannot write " + path + ": " + target.errorString().toStdString());
    QImageWriter writer(&target, "png");
    const bool written = writer.write(picture) && target.flush();
    if (target.error() != QFileDevice::NoError)
        throw EUsage("cannot write " + path + ": " + target.errorString().toStdString());
    if (!written)
        throw EUsage("cannot write " + path + ": " + writer.errorString().toStdString());
    target.close();
}

void TQtPictureWriter::WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                                    const std::function<void(TSurface&)>& draw, TAtomicFile& file) {
    const std::string& path = file.Path();
    QFile target;
    if (!target.open(fileno(file.Stream()), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw EUsage("cannot write " + path + ": " + target.errorString().toStdString());
    try {
        ::WritePicture(format, width, height, draw, target);
    } catch (const EPlotExportError& e) {
        throw EUsage("cannot write " + path + ": " + e.Message());
    }
    if (!target.flush() || target.error() != QFileDevice::NoError)
        throw EUsage("cannot write " + path + ": " + target.errorString().toStdString());
    target.close();
}
