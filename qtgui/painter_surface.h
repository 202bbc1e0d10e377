// A drawing surface that paints through a QPainter on any of Qt's paint
// devices, for the vector pictures (SVG, PDF): one unit of the device is one
// pixel of the surface. Lines run between pixel centres, one pixel wide, with
// round ends and joins, so the shapes lie where the raster's pixels do. A
// polyline's points that add nothing at the surface's resolution are merged
// (present/raster/polyline_merge.h), and single pixels along a row in one colour
// become one rectangle, so the file's size follows the drawing, not the
// number of points.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include <QColor>
#include <QFont>

#include "present/raster/polyline_merge.h"
#include "present/raster/surface.h"

class QPainter;

class TPainterSurface : public TSurface {
public:
    // Clips the painter to the surface. textColor: the labels' colour.
    TPainterSurface(QPainter& painter, std::int32_t width, std::int32_t height, const QFont& font,
                    const QColor& textColor);
    // Paints what is still pending.
    ~TPainterSurface() override;
    TPainterSurface(const TPainterSurface&) = delete;
    TPainterSurface& operator=(const TPainterSurface&) = delete;

    // Paints the pending polyline and pixels; call before the painter ends.
    void Finish();
    // Points painted in polylines so far, after merging.
    std::int64_t PaintedPoints() const { return paintedPoints_; }
    // The points of the polyline still open, which the painter gets whole,
    // and Qt's buffers take at once, when it closes.
    std::int64_t PendingPoints() const {
        return lineOpen_ ? static_cast<std::int64_t>(line_.Settled()) : 0;
    }
    // Called after each piece of a curve with the points it brought, before
    // they are painted: a long picture tells its progress and asks for its
    // memory there. It may throw to end the drawing.
    void SetPieceHook(std::function<void(std::int64_t points)> hook) {
        pieceHook_ = std::move(hook);
    }

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override;
    void SetPenColor(TColor color) override { penColor_ = color; }
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override;

private:
    void FlushLine();
    void FlushPixels();
    // Opens a polyline from the current position in color, unless one is
    // open there in it.
    void OpenLine(TColor color);

    QPainter& painter_;
    std::int32_t width_;
    std::int32_t height_;
    QFont font_;
    QColor textColor_;
    TColor penColor_ = clBlack;
    std::int32_t positionX_ = 0;
    std::int32_t positionY_ = 0;
    // The polyline being drawn, from where it was opened.
    bool lineOpen_ = false;
    TColor lineColor_ = clBlack;
    TPolylineMerger line_;
    // The run of pixels being drawn: row pixelsY_, columns pixelsFrom_ to
    // pixelsTo_.
    bool pixelsOpen_ = false;
    TColor pixelsColor_ = clBlack;
    std::int32_t pixelsY_ = 0, pixelsFrom_ = 0, pixelsTo_ = 0;
    std::int64_t paintedPoints_ = 0;
    std::function<void(std::int64_t)> pieceHook_;
};
