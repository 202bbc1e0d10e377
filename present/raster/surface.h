// A drawing surface: one per plot image, W x H pixels, (0, 0) top left, y
// downwards. Any signed 32-bit coordinate may be passed; what falls outside
// the surface is clipped.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// 24-bit colour, blue in the most significant byte.
using TColor = std::uint32_t;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

// One point of a curve, in pixels.
struct TPoint {
    std::int32_t x;
    std::int32_t y;
};

// What the caller knows of a curve's course, for a surface that draws some
// courses by a loop of their own; the pixels are the same either way.
enum class TPolylineHint {
    kAnyCourse,
    kColumnRuns,  // against time: many points in a row keep to one column
};

class TRasterSurface;

class TSurface {
public:
    virtual ~TSurface() = default;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Every pixel with left <= x < right and top <= y < bottom turns white.
    virtual void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom) = 0;
    virtual void SetPenColor(TColor color) = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // Start point in, end point out; the current position becomes (x, y).
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    virtual void SetPixel(std::int32_t x, std::int32_t y, TColor color) = 0;
    // Text with its box's top-left corner at (x, y), on an opaque white box;
    // the current position becomes (x + the text's width, y).
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;

    // Carries a curve on from the current position through the points in
    // order: for each, the pen takes the colour, the point's pixel takes it
    // and a line runs to the point. The pixel puts in the end point that the
    // line leaves out, so the curve is connected. A surface may override this
    // to draw faster, but must leave the same pixels, pen colour and position
    // as these operations do; one that watches the operations above must
    // route this back to them. The hint changes no pixel.
    virtual void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint /*hint*/) {
        for (const TPoint p : points) {
            SetPenColor(color);
            SetPixel(p.x, p.y, color);
            LineTo(p.x, p.y);
        }
    }

    // Every pixel that is not white on layer, a raster of this surface's
    // size, takes the layer's colour here, as SetPixel would put it; the pen
    // colour and position stay. (Defined with the raster.)
    virtual void Overlay(const TRasterSurface& layer);
};

// Every pixel of the surface white.
inline void Blank(TSurface& surface) {
    surface.FillRect(0, 0, surface.Width(), surface.Height());
}
