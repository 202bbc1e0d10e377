// Saves a plot's picture as a PNG file: the file dialog that asks where, and
// the writing itself.
#pragma once

#include <QString>

class QWidget;
class TPlotImage;

// Asks where to save, in Qt's own file dialog, starting in the folder of the
// last successful save (the pictures folder at first) with defaultName filled in. Empty when
// the user cancels.
QString AskPlotFileName(QWidget* parent, const QString& defaultName);

// Writes the whole picture to path as PNG: the same bytes the clipboard gives
// for the copied picture. Fails with EPlotExportError, naming the path and
// the system's reason, when the file cannot be written; an existing file is
// then left as it was.
void SavePlotPng(const TPlotImage& image, const QString& path);
