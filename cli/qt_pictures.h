// The command line's pictures made with the window's own surface and fonts on
// Qt's offscreen platform: the same pixels as the window's clipboard copies.
#pragma once

#include "cli/picture_writer.h"

class TQtPictureWriter : public TPictureWriter {
public:
    std::unique_ptr<TSurface> MakeSurface(std::int32_t width, std::int32_t height) override;
    void WritePng(const TSurface& surface, TAtomicFile& file) override;
    void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                      const std::function<void(TSurface&)>& draw, TAtomicFile& file) override;
};
