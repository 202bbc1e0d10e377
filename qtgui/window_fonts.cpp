// Builds the window's fonts.
#include "qtgui/window_fonts.h"

#include <QStringList>

namespace {

QFont SansFont(int pixels) {
    // Starts as the application's default font, so weight and slant are set below rather than
    // inherited.
    QFont font;
    // Tried in order; the style hint guides Qt's substitute when neither is installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

QFont WindowFont() {
    return SansFont(11);
}

QFont LabelFont() {
    return SansFont(19);
}
