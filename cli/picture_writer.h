// Where the command line gets surfaces that draw glyphs and writes them as
// PNG, SVG or PDF files: Qt's offscreen platform in the full build, nothing
// in a build without Qt, where --plots and --diagram are usage errors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cli/files/atomic_file.h"
#include "present/raster/picture_format.h"
#include "present/raster/surface.h"

class TPictureWriter {
public:
    virtual ~TPictureWriter() = default;
    // A white surface whose labels are drawn as the window draws them.
    virtual std::unique_ptr<TSurface> MakeSurface(std::int32_t width, std::int32_t height) = 0;
    // Writes a surface made by MakeSurface into file, which the caller then
    // commits; EUsage naming the file and the reason when it cannot.
    virtual void WritePng(const TSurface& surface, TAtomicFile& file) = 0;
    // Draws a picture of width x height (PictureSizeFits) with draw, on a
    // white surface whose labels are drawn as the window draws them, and
    // writes it into file in format: PNG from the raster, SVG and PDF as
    // vectors. EUsage naming the file and the reason when it cannot.
    virtual void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                              const std::function<void(TSurface&)>& draw, TAtomicFile& file) = 0;
};
