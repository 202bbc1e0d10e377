// The command line's pictures made with the window's own surface and fonts on
// Qt's offscreen platform: the same pixels as the window's clipboard copies.
#pragma once

#include "cli/picture_writer.h"
#include "core/trajectory.h"

// Every buffer a picture needs, the raster, its copy for the encoder and the
// encoded bytes, is asked of fits first (empty: the system's FitsInMemory):
// EOutOfMemory where it does not fit.
class TQtPictureWriter : public TPictureWriter {
public:
    explicit TQtPictureWriter(TFitsInMemory fits = {}) : fits_(std::move(fits)) {}
    std::unique_ptr<TSurface> MakeSurface(std::int32_t width, std::int32_t height) override;
    void WritePng(const TSurface& surface, TAtomicFile& file) override;
    void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                      const std::function<void(TSurface&)>& draw, TAtomicFile& file) override;

private:
    TFitsInMemory fits_;
};
