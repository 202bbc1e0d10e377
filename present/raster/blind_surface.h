// A surface of a plot's size that keeps no pixels, for runs whose pictures
// nobody asked for: the run draws as always, so it fails where it would.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "present/raster/surface.h"

class TBlindSurface : public TSurface {
public:
    TBlindSurface(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetPenColor(TColor) override {}
    void MoveTo(std::int32_t, std::int32_t) override {}
    void LineTo(std::int32_t, std::int32_t) override {}
    void SetPixel(std::int32_t, std::int32_t, TColor) override {}
    void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
    void PolylineTo(std::span<const TPoint>, TColor, TPolylineHint) override {}

private:
    std::int32_t width_;
    std::int32_t height_;
};
