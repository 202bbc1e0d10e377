// A surface that hands every operation on to another and, before each batch
// of curve points, tells a watcher how many there are: the run's way of
// following the plots as they go and of stopping them, since the watcher may
// throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "present/raster/surface.h"

class TWatchedSurface final : public TSurface {
public:
    using TWatcher = std::function<void(std::size_t points)>;
    TWatchedSurface(TSurface& surface, TWatcher watcher)
        : surface_(surface), watcher_(std::move(watcher)) {}

    std::int32_t Width() const override { return surface_.Width(); }
    std::int32_t Height() const override { return surface_.Height(); }
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override {
        surface_.FillRect(left, top, right, bottom);
    }
    void SetPenColor(TColor color) override { surface_.SetPenColor(color); }
    void MoveTo(std::int32_t x, std::int32_t y) override { surface_.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { surface_.LineTo(x, y); }
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override {
        surface_.SetPixel(x, y, color);
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        surface_.TextOut(x, y, text);
    }
    // The batch goes on whole to the surface's own polyline, fast path kept;
    // a watcher that throws leaves it undrawn.
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override {
        watcher_(points.size());
        surface_.PolylineTo(points, color, hint);
    }

    void Overlay(const TRasterSurface& layer) override { surface_.Overlay(layer); }

private:
    TSurface& surface_;
    TWatcher watcher_;
};
