// A picture of any drawing at a chosen size, written as PNG (the raster, as
// the window shows it) or as vectors in SVG and PDF (TPainterSurface). The
// window's export and vitrell-cli's --format both write through here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "present/surface.h"

class QIODevice;

enum class TPictureFormat { kPng, kSvg, kPdf };

// The largest side a picture may have, in pixels: a PNG of 8000 x 8000 is a
// raster of 256 MB.
inline constexpr std::int32_t kMaxPictureSide = 8000;

// "png", "svg", "pdf": the file's extension and the format's name.
const char* PictureExtension(TPictureFormat format);
// The format of that name, in lower case; none for any other text.
std::optional<TPictureFormat> PictureFormatNamed(std::string_view name);

// Whether a picture may be width x height: 1 to kMaxPictureSide each.
bool PictureSizeFits(std::int64_t width, std::int64_t height);

// Draws the picture with draw on a white surface of width x height in the
// window's font and writes it to out. EPlotExportError when the size does
// not fit (saying the largest) or when out takes no picture (with Qt's
// reason); what was written to out by then is the caller's to drop.
void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                  const std::function<void(TSurface&)>& draw, QIODevice& out);
