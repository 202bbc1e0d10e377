// The plots' drawing surface in the window: the platform-free raster, with
// labels drawn by Qt in the window's font.
#pragma once

#include <cstdint>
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

protected:
    TTextBox MeasureText(std::string_view text) const override;
    // Renders the text on an opaque white box into a small image and copies
    // its pixels in, so clipping stays the raster's.
    void DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) override;

private:
    QFont font_;
    QColor textColor_;
};
