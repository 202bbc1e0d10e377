// The application's icon, a microchip, drawn from one list of shapes: the
// window paints it at run time, and the build renders the same list into the
// PNG and SVG files the package installs, so both show one picture.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The square sizes, in pixels, the desktop's icon theme gets as PNG files;
// the window's icon holds the same sizes.
inline constexpr int kMicrochipIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A chip on a transparent square: a dark body with a grey rim, a notch by
// pin 1, a teal die and three pins a side. size: the side in pixels.
QImage MicrochipPicture(int size);

// The same picture as an SVG document on a 32 x 32 view box.
QString MicrochipSvg();

// The window's icon: the picture at each of kMicrochipIconSizes.
QIcon MicrochipIcon();
