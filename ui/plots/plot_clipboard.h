// Copies a plot's picture to the system clipboard.
#pragma once

class TPlotImage;

// Empties the clipboard and, once a run has drawn the plot, puts its whole
// bitmap there and says so for a second in a tooltip near the pointer. Fails
// with EPlotExportError("Cannot open clipboard") when there is no clipboard
// to open.
void CopyPlotToClipboard(TPlotImage& image);
