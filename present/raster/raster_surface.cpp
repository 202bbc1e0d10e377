// TRasterSurface: the surface operations on a plain pixel array.
#include "present/raster/raster_surface.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "present/raster/clipped_line.h"
#include "present/raster/column_block.h"
namespace {

// Rows top to bottom of one column, given its pixel in row 0.
inline void FillColumn(TColor* column, std::ptrdiff_t stride, std::int32_t top, std::int32_t bottom,
                       TColor color) {
    for (std::int32_t y = top; y <= bottom; ++y) {
        column[y * stride] = color;
    }
}

}  // namespace

TRasterSurface::TRasterSurface(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clWhite) {}

void TSurface::Overlay(const TRasterSurface& layer) {
    const std::vector<TColor>& pixels = layer.Pixels();
    for (std::int32_t y = 0; y < layer.Height(); ++y) {
        for (std::int32_t x = 0; x < layer.Width(); ++x) {
            const TColor color = pixels[static_cast<std::size_t>(y) * layer.Width() + x];
            if (color != clWhite)
                SetPixel(x, y, color);
        }
    }
}

void TRasterSurface::Overlay(const TRasterSurface& layer) {
    if (layer.Width() != width_ || layer.Height() != height_) {
        TSurface::Overlay(layer);  // clipped pixel by pixel
        return;
    }
    // A select, not a branch: the loop runs in vectors.
    const TColor* from = layer.pixels_.data();
    TColor* to = pixels_.data();
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        to[i] = from[i] != clWhite ? from[i] : to[i];
}

void TRasterSurface::FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    FillClipped(left, top, right, bottom);
}

void TRasterSurface::FillClipped(std::int64_t left, std::int64_t top, std::int64_t right,
                                 std::int64_t bottom) {
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, width_);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, height_);
    if (x0 >= x1 || y0 >= y1) {
        return;  // an empty or inverted rectangle fills nothing
    }
    const auto stride = static_cast<std::size_t>(width_);
    for (std::int64_t y = y0; y < y1; ++y) {
        const auto row =
            pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
        std::fill(row + x0, row + x1, clWhite);
    }
}

void TRasterSurface::MoveTo(std::int32_t x, std::int32_t y) {
    positionX_ = x;
    positionY_ = y;
}

void TRasterSurface::LineTo(std::int32_t x, std::int32_t y) {
    const std::int32_t x0 = positionX_;
    const std::int32_t y0 = positionY_;
    positionX_ = x;
    positionY_ = y;
    const TCanvas canvas = CanvasFor(penColor_);
    if (canvas.On(x0, y0) && canvas.On(x, y)) {
        SegmentWithin(canvas, x0, y0, x, y);  // no clipping needed
        return;
    }
    Walk(ClipLine(x0, y0, x, y, width_, height_));
}

TRasterSurface::TCanvas TRasterSurface::CanvasFor(TColor color) {
    return {pixels_.data(),
            width_,
            static_cast<std::uint32_t>(width_),
            static_cast<std::uint32_t>(height_),
            shortLines_ ? &*shortLines_ : nullptr,
            color};
}

// Short segments are looked up; the rest are walked.
[[gnu::always_inline]] inline void TRasterSurface::SegmentWithin(const TCanvas& canvas,
                                                                 std::int32_t x0, std::int32_t y0,
                                                                 std::int32_t x1, std::int32_t y1) {
    // In a local: a store into the pixels could otherwise alias the colour
    // and have it read again after each store.
    const TColor color = canvas.color;
    TColor* const start = canvas.At(x0, y0);
    const std::int32_t dx = x1 - x0;
    const std::int32_t dy = y1 - y0;
    if (canvas.shortLines != nullptr && TShortLines::Holds(dx, dy)) {
        const std::int32_t* const offsets = canvas.shortLines->Of(dx, dy);
#pragma GCC unroll 16
        for (std::size_t k = 0; k < TShortLines::kSlots; ++k) {
            start[offsets[k]] = color;
        }
    } else {
        WalkFromBothEnds(StepsOver(dx, dy, canvas.stride), start,
                         [color](TColor* at) { *at = color; });
    }
}

void TRasterSurface::Segment(const TCanvas& canvas, std::int32_t x0, std::int32_t y0, TPoint end,
                             bool bothOn) {
    if (bothOn) {
        SegmentWithin(canvas, x0, y0, end.x, end.y);
        return;
    }
    PutPixel(end.x, end.y, canvas.color);
    Walk(ClipLine(x0, y0, end.x, end.y, width_, height_));
}

void TRasterSurface::EndPolyline(const TCanvas& canvas, std::int32_t x, std::int32_t y, bool on) {
    if (on) {
        *canvas.At(x, y) = canvas.color;  // the last point's pixel, left by its segment
    }
    positionX_ = x;
    positionY_ = y;
}

void TRasterSurface::PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) {
    if (points.empty()) {
        return;
    }
    penColor_ = color;
    if (!shortLines_ && TShortLines::Fits(width_)) {
        shortLines_.emplace(width_);
    }
    const TCanvas canvas = CanvasFor(color);
    // A curve against time keeps to one column for thousands of points; the
    // segments of such a run, all vertical, cover the rows from its lowest to
    // its highest point and nothing else, so a run is drawn once at its end.
    // Elsewhere runs are rare, and looking for them would only cost its
    // mispredictions.
    if (hint == TPolylineHint::kColumnRuns) {
        DrawAlongColumns(canvas, points);
    } else {
        DrawSegments(canvas, points);
    }
}

void TRasterSurface::DrawSegments(const TCanvas& canvas, std::span<const TPoint> points) {
    std::int32_t x0 = positionX_;
    std::int32_t y0 = positionY_;
    bool startOn = canvas.On(x0, y0);
    if (startOn && AllOnSurface(points.data(), points.size(), width_, height_)) {
        // A curve scaled to its surface stays on it: no end needs a test.
        for (const TPoint p : points) {
            SegmentWithin(canvas, x0, y0, p.x, p.y);
            x0 = p.x;
            y0 = p.y;
        }
        EndPolyline(canvas, x0, y0, true);
        return;
    }
    for (const TPoint p : points) {
        const bool endOn = canvas.On(p.x, p.y);
        Segment(canvas, x0, y0, p, startOn && endOn);
        x0 = p.x;
        y0 = p.y;
        startOn = endOn;
    }
    EndPolyline(canvas, x0, y0, startOn);
}

void TRasterSurface::DrawAlongColumns(const TCanvas& canvas, std::span<const TPoint> points) {
    constexpr std::size_t kRunBlock = 32;
    // The rows of the run in column x0; none while top > bottom.
    constexpr std::int32_t kNoTop = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kNoBottom = std::numeric_limits<std::int32_t>::min();
    std::int32_t runTop = kNoTop;
    std::int32_t runBottom = kNoBottom;
    std::int32_t x0 = positionX_;
    std::int32_t y0 = positionY_;
    bool startOn = canvas.On(x0, y0);
    const std::size_t n = points.size();
    std::size_t pointByPoint = 0;  // the points before this go one by one
    for (std::size_t i = 0; i < n; ++i) {
        if (startOn && i >= pointByPoint && i + kRunBlock <= n) {
            // A block of points that all stay in column x0 on the surface
            // only widens the run. Where one leaves, the block goes point by
            // point.
            std::int32_t top = runTop;
            std::int32_t bottom = runBottom;
            if (StaysInColumn(&points[i], kRunBlock, x0, height_, top, bottom)) {
                runTop = std::min(top, y0);
                runBottom = std::max(bottom, y0);
                i += kRunBlock - 1;
                y0 = points[i].y;
                continue;
            }
            pointByPoint = i + kRunBlock;
        }
        const TPoint p = points[i];
        const bool endOn = canvas.On(p.x, p.y);
        if (startOn && endOn && p.x == x0) {
            runTop = std::min({runTop, y0, p.y});
            runBottom = std::max({runBottom, y0, p.y});
        } else {
            if (runTop <= runBottom) {
                FillColumn(canvas.At(x0, 0), canvas.stride, runTop, runBottom, canvas.color);
                runTop = kNoTop;
                runBottom = kNoBottom;
            }
            Segment(canvas, x0, y0, p, startOn && endOn);
        }
        x0 = p.x;
        y0 = p.y;
        startOn = endOn;
    }
    if (runTop <= runBottom) {
        FillColumn(canvas.At(x0, 0), canvas.stride, runTop, runBottom, canvas.color);
    }
    EndPolyline(canvas, x0, y0, startOn);
}

void TRasterSurface::Walk(const TClippedLine& line) {
    if (line.count <= 0) {
        return;  // no first pixel to point at
    }
    TColor* const first = pixels_.data() + static_cast<std::ptrdiff_t>(line.y) * width_ + line.x;
    const TColor color = penColor_;
    WalkSteps(StepsOf(line, width_), first, [color](TColor* at) { *at = color; });
}

void TRasterSurface::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    const TTextBox box = MeasureText(text);
    FillClipped(x, y, std::int64_t{x} + box.width, std::int64_t{y} + box.height);
    DrawGlyphs(x, y, text);
    // The position keeps the low 32 bits, as every coordinate does.
    positionX_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                           static_cast<std::uint32_t>(box.width));
    positionY_ = y;
}

TColor TRasterSurface::Pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw std::out_of_range("pixel outside the surface");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

TRasterSurface::TTextBox TRasterSurface::MeasureText(std::string_view text) const {
    // Continuation bytes (10xxxxxx) do not start a character.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    });
    return {static_cast<std::int32_t>(6 * characters), 13};
}

void TRasterSurface::DrawGlyphs(std::int32_t, std::int32_t, std::string_view) {}
