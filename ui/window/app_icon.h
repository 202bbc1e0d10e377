// The application's icon: the butterfly of the attractor, plot 3 (z over y)
// of a real run drawn by the plots' own code at each size, on a white card.
// The window shows it, and the build writes the same pictures into the PNG
// files the package installs.
#pragma once

#include <QIcon>
#include <QImage>

// The square sizes, in pixels, the desktop's icon theme gets as PNG files;
// the window's icon holds the same sizes.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The icon at size x size pixels: a white card with a grey rim and the green
// curve of the run's z over y, each pixel the plot's own, not resampled.
QImage ButterflyPicture(int size);

// The window's icon: the picture at each of kAppIconSizes.
QIcon ButterflyIcon();
