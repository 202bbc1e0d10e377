// TQtSurface in the window's font and text colour; PNG through QImageWriter,
// and any picture through WritePicture, encoded in memory and then written
// into the stream of a file that replaces the target only when committed.
#include "cli/qt_pictures.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPalette>

#include <cerrno>
#include <cstdio>

#include "cli/files/atomic_file.h"
#include "cli/files/write_failure.h"
#include "cli/usage_error.h"
#include "core/exceptions.h"
#include "qtgui/picture_budget.h"
#include "qtgui/picture_export.h"
#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"

namespace {

// Qt's writers get a buffer in memory, never the file: on a short write (a
// disk filling up mid-picture, a file size limit) Qt's file engine keeps no
// errno, so a PNG or PDF failed with "Unknown error" (and libpng put a line
// of its own on standard error), and a cut SVG passed as written. Through
// stdio the bytes either all arrive or leave the system's reason in errno.
void WriteBytes(const QByteArray& bytes, TAtomicFile& file) {
    errno = 0;
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, file.Stream()) != size)
        throw WriteFailure(file.Path(), errno);
}

}  // namespace

std::unique_ptr<TSurface> TQtPictureWriter::MakeSurface(std::int32_t width, std::int32_t height) {
    ChargePicture({fits_, {}}, RasterBytes(width, height));
    // The plots' labels take the window-text colour of the application's palette.
    return std::make_unique<TQtSurface>(width, height, WindowFont(),
                                        QGuiApplication::palette().color(QPalette::WindowText));
}

void TQtPictureWriter::WritePng(const TSurface& surface, TAtomicFile& file) {
    const auto& qtSurface = dynamic_cast<const TQtSurface&>(surface);
    ChargePicture({fits_, {}}, RasterBytes(surface.Width(), surface.Height()));
    const QImage picture = qtSurface.Picture();
    const std::string& path = file.Path();
    if (picture.isNull())
        throw EOutOfMemory();
    TBudgetBuffer buffer(fits_);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        if (buffer.Refused())
            throw EOutOfMemory();
        throw EUsage("cannot write " + path + ": " + writer.errorString().toStdString());
    }
    WriteBytes(buffer.Bytes(), file);
}

void TQtPictureWriter::WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                                    const std::function<void(TSurface&)>& draw, TAtomicFile& file) {
    TBudgetBuffer buffer(fits_);
    try {
        ::WritePicture(format, width, height, draw, buffer, {fits_, {}});
    } catch (const EPlotExportError& e) {
        if (buffer.Refused())
            throw EOutOfMemory();
        throw EUsage("cannot write " + file.Path() + ": " + e.Message());
    }
    WriteBytes(buffer.Bytes(), file);
}
