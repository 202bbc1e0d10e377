// A drawing surface held in memory: W x H pixels, row-major, created white.
// Tests and benchmarks draw on it; the window's surface derives from it and
// adds the glyphs of its font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "present/raster/clipped_line.h"
#include "present/raster/short_lines.h"
#include "present/raster/surface.h"

class TRasterSurface : public TSurface {
public:
    // A negative size counts as 0.
    TRasterSurface(std::int32_t width, std::int32_t height);  // all white

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override;
    void SetPenColor(TColor color) override { penColor_ = color; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override { PutPixel(x, y, color); }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    // The same pixels, pen colour and position as the operations one by one,
    // in one loop, chosen by the hint. A class that overrides the single
    // operations to watch them must override this too.
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override;
    // One pass over the pixels.
    void Overlay(const TRasterSurface& layer) override;

    // (x, y) must lie on the surface; throws std::out_of_range otherwise.
    TColor Pixel(std::int32_t x, std::int32_t y) const;
    const std::vector<TColor>& Pixels() const { return pixels_; }  // row-major, Width() * Height()
    TColor PenColor() const { return penColor_; }
    std::int32_t PositionX() const { return positionX_; }
    std::int32_t PositionY() const { return positionY_; }

protected:
    struct TTextBox {
        std::int32_t width;
        std::int32_t height;
    };
    // The box a text out fills white; the window's surface measures with its font.
    // The plain raster: 6 px per character (UTF-8 code point), 13 px high.
    virtual TTextBox MeasureText(std::string_view text) const;
    // Puts the characters into the box already filled white; the plain raster draws none.
    virtual void DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text);
    // Clipped write, for DrawGlyphs overrides.
    void PutPixel(std::int32_t x, std::int32_t y, TColor color) {
        if (x >= 0 && x < width_ && y >= 0 && y < height_) {
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)] = color;
        }
    }

private:
    // What drawing a polyline needs of the surface, held apart from the
    // members: the pixel stores could otherwise alias them.
    struct TCanvas {
        TColor* pixels;
        std::ptrdiff_t stride;
        std::uint32_t width;
        std::uint32_t height;
        const TShortLines* shortLines;  // none on too wide a surface
        TColor color;
        // Unsigned compares put the negative coordinates beyond the far edge.
        bool On(std::int32_t x, std::int32_t y) const {
            return static_cast<std::uint32_t>(x) < width && static_cast<std::uint32_t>(y) < height;
        }
        TColor* At(std::int32_t x, std::int32_t y) const {
            return pixels + static_cast<std::ptrdiff_t>(y) * stride + x;
        }
    };
    // The canvas for drawing in a colour, with the short-line table once a
    // polyline has made it.
    TCanvas CanvasFor(TColor color);
    // The line between two points on the surface, start pixel in and end
    // pixel out: along a polyline the end is the next segment's start, or is
    // put after the last point.
    static void SegmentWithin(const TCanvas& canvas, std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1);
    // A segment of a polyline, on the surface (end pixel left to the next) or
    // clipped to it (end pixel put).
    void Segment(const TCanvas& canvas, std::int32_t x0, std::int32_t y0, TPoint end, bool bothOn);
    // The pixel of the last point, on the surface, and the pen position there.
    void EndPolyline(const TCanvas& canvas, std::int32_t x, std::int32_t y, bool on);
    // The two ways of drawing a polyline, with the same pixels, pen and
    // position.
    void DrawSegments(const TCanvas& canvas, std::span<const TPoint> points);
    void DrawAlongColumns(const TCanvas& canvas, std::span<const TPoint> points);
    // Puts the pen colour on the pixels of a clipped line.
    void Walk(const TClippedLine& line);
    // The rectangle clipped to the surface, in 64 bits so that no edge wraps.
    void FillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    std::int32_t width_;
    std::int32_t height_;
    std::vector<TColor> pixels_;
    std::optional<TShortLines> shortLines_;  // made by the first polyline
    TColor penColor_ = clBlack;
    std::int32_t positionX_ = 0;
    std::int32_t positionY_ = 0;
};
