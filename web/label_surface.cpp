// The labels' pixels come from label_glyphs.inc, which the page's build makes
// with vitrell-web-glyphs.
#include "web/label_surface.h"

#include <vector>

namespace {

struct TLabelGlyphs {
    std::string_view text;
    std::int32_t width;
    std::int32_t height;
    std::vector<TColor> pixels;  // row-major, the whole box
};

// Built on the first call and never changed afterwards, so pointers into it stay valid.
const std::vector<TLabelGlyphs>& Labels() {
    static const std::vector<TLabelGlyphs> labels{
#include "label_glyphs.inc"
    };
    return labels;
}

// Only an exact match of the whole text counts; null means the tables lack it.
const TLabelGlyphs* Find(std::string_view text) {
    for (const TLabelGlyphs& label : Labels()) {
        if (label.text == text)
            return &label;
    }
    return nullptr;
}

}  // namespace

TLabelSurface::TTextBox TLabelSurface::MeasureText(std::string_view text) const {
    if (const TLabelGlyphs* label = Find(text))
        return TTextBox{label->width, label->height};
    return TRasterSurface::MeasureText(text);
}

// Puts the whole box, background pixels included, with its top left corner at x, y.
void TLabelSurface::DrawGlyphs(std::int32_t x, std::int32_t y, std::string_view text) {
    const TLabelGlyphs* label = Find(text);
    if (label == nullptr)
        return;
    for (std::int32_t row = 0; row < label->height; ++row) {
        // Pixels are stored row by row: in a box 30 wide, row 2, column 5 is at 2 * 30 + 5 = 65.
        for (std::int32_t column = 0; column < label->width; ++column)
            PutPixel(x + column, y + row,
                     label->pixels[static_cast<std::size_t>(row * label->width + column)]);
    }
}
