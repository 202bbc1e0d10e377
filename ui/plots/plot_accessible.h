// How a plot reads on the accessibility bus: a picture, with the name and
// description the window gives it, and two actions: press copies it, as a
// click does; show menu opens its right-click menu.
#pragma once

// Installs the interface for every plot; called by each plot, works once.
void InstallPlotAccessible();
