// The right-click menu of a plot: copy, as a left click does, save as PNG, and
// open the explorer on the plot.
#pragma once

#include <functional>

#include <QString>

class TPlotImage;

// From now on a right click on image (or the accessible "show menu" action)
// opens the menu. copy is what the left click runs; the save asks for a file,
// defaultName first, and is offered once a run has drawn the plot; explore,
// where given, is the last entry («Исследовать…»).
void AttachPlotMenu(TPlotImage& image, const QString& defaultName, std::function<void()> copy,
                    std::function<void()> explore = {});
