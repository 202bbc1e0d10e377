// The plot copy: the picture at the moment of the click, at full size.
#include "ui/plot_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "core/exceptions.h"
#include "ui/plot_image.h"

void CopyPlotToClipboard(const TPlotImage& image) {
    // Without an application object Qt has no clipboard to give.
    QClipboard* clipboard = qApp != nullptr ? QGuiApplication::clipboard() : nullptr;
    if (clipboard == nullptr) {
        throw EPlotExportError("Cannot open clipboard");
    }
    clipboard->clear();
    if (image.HasPicture()) {
        clipboard->setImage(image.Picture());
    }
}
