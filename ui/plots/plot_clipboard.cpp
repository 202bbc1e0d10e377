// The plot copy: the picture at the moment of the click, at full size, and a
// word by the pointer that it was taken.
#include "ui/plots/plot_clipboard.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QToolTip>

#include "core/exceptions.h"
#include "ui/plots/plot_image.h"
#include "ui/window/interface_language.h"

namespace {

// Long enough to be read, short enough not to linger over the plot.
constexpr int kConfirmMs = 1000;

// Beside the pointer when it is over the plot (a click, the menu's item);
// otherwise (the keyboard, an assistive tool) over the plot's centre.
void ConfirmCopy(TPlotImage& image) {
    const QPoint pointer = QCursor::pos();
    const QPoint at = image.rect().contains(image.mapFromGlobal(pointer))
                          ? pointer
                          : image.mapToGlobal(image.rect().center());
    QToolTip::showText(at, Translated("Скопировано"), &image, {}, kConfirmMs);
}

}  // namespace

void CopyPlotToClipboard(TPlotImage& image) {
    // Without an application object Qt has no clipboard to give.
    QClipboard* clipboard = qApp != nullptr ? QGuiApplication::clipboard() : nullptr;
    if (clipboard == nullptr) {
        throw EPlotExportError("Cannot open clipboard");
    }
    clipboard->clear();
    if (image.HasPicture()) {
        clipboard->setImage(image.Picture());
        ConfirmCopy(image);
    }
}
