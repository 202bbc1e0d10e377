// The application's icon: a small microchip, drawn rather than shipped.
#pragma once

#include <QIcon>

// A 32 x 32 picture of a chip: a dark body with a notch and eight pins a side.
QIcon MicrochipIcon();
