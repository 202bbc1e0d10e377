// The page's plot surface: the raster, with the plots' labels put as the
// window draws them, from tables made with the window's own font.
#pragma once

#include <cstdint>
#include <string_view>

#include "present/raster/raster_surface.h"

class TLabelSurface : public TRasterSurface {
public:
    using TRasterSurface::TRasterSurface;

protected:
    // A text the tables hold has the window's box; any other the plain
    // raster's, with no glyphs.
    TTextBox MeasureText(std::string_view text) const override;
    void DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) override;
};
