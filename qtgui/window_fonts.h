// The window's two fonts, sized in pixels so that the absolute layout does
// not move with the screen's resolution.
#pragma once

#include <QFont>

// "MS Sans Serif" where present, else a plain sans-serif face; 11 pixels (8
// points at 96 dpi). Edits, buttons, the listing and the plot labels use it.
QFont WindowFont();

// The same face at 19 pixels (14 points), for the labels of the edits.
QFont LabelFont();
