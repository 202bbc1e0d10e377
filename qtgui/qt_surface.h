// The plots' drawing surface in the window: the platform-free raster, with
// labels drawn by Qt in the window's font.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QImage>

#include "present/raster/raster_surface.h"

class TQtSurface : public TRasterSurface {
public:
    // textColor: the window-text colour the labels are drawn in.
    TQtSurface(std::int32_t width, std::int32_t height, const QFont& font, const QColor& textColor);

    // The whole raster as an RGB32 image; a null image when Qt cannot
    // allocate it.
    QImage Picture() const;

    // Called before each piece of a curve with the points it brings: a long
    // picture tells its progress there. It may throw to end the drawing.
    void SetPieceHook(std::function<void(std::int64_t points)> hook) {
        pieceHook_ = std::move(hook);
    }
    void PolylineTo(std::span<const TPoint> points, TColor color, TPolylineHint hint) override;

protected:
    TTextBox MeasureText(std::string_view text) const override;
    // Renders the text on an opaque white box into a small image and copies
    // its pixels in, so clipping stays the raster's.
    void DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) override;

private:
    QFont font_;
    QColor textColor_;
    std::function<void(std::int64_t)> pieceHook_;
};
