// A picture of any drawing at a chosen size, written as PNG (the raster, as
// the window shows it) or as vectors in SVG and PDF (TPainterSurface). The
// window's export and vitrell-cli's --format both write through here.
#pragma once

#include <cstdint>
#include <functional>

#include "present/raster/picture_format.h"
#include "present/raster/surface.h"
#include "qtgui/picture_budget.h"

class QIODevice;

// Draws the picture with draw on a white surface of width x height in the
// window's font and writes it to out. EPlotExportError when the size does
// not fit (saying the largest) or when out takes no picture (with Qt's
// reason); what was written to out by then is the caller's to drop. Every
// buffer is asked of support's budget before it is made (EOutOfMemory), and
// support's progress is told between the drawing's pieces and the writes.
void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                  const std::function<void(TSurface&)>& draw, QIODevice& out,
                  const TPictureSupport& support = {});
