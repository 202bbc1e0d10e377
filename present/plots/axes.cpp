// DrawAxes: drawn after the curves, so the axes and labels cover them.
#include "present/plots/axes.h"
#include "present/raster/segment.h"

namespace {

// Offsets are added in 64 bits and keep their low 32 bits, as every
// coordinate does, so no sum can overflow.
std::int32_t Offset(std::int32_t base, std::int32_t offset) {
    return static_cast<std::int32_t>(std::int64_t{base} + offset);
}

// Both ends in: the line leaves out its end point, the pixel puts it back.
}  // namespace

void DrawAxes(TSurface& surface, std::int32_t axisX, std::string_view hLabel,
              std::string_view vLabel) {
    const std::int32_t w = surface.Width();
    const std::int32_t h = surface.Height();
    const std::int32_t hh = h / 2;
    surface.SetPenColor(clBlack);

    // (w, hh) lies just beyond the right border: the axis fills its row and
    // the tip of the arrow head is clipped.
    DrawSegment(surface, 0, hh, w, hh, clBlack);
    DrawSegment(surface, w, hh, Offset(w, -10), Offset(hh, -5), clBlack);
    DrawSegment(surface, w, hh, Offset(w, -10), Offset(hh, 5), clBlack);
    surface.TextOut(Offset(w, -15), Offset(hh, -20), hLabel);

    DrawSegment(surface, axisX, 0, axisX, h, clBlack);
    DrawSegment(surface, axisX, 0, Offset(axisX, 5), 10, clBlack);
    DrawSegment(surface, axisX, 0, Offset(axisX, -5), 10, clBlack);
    // Two columns right of the arrow head's stroke, so the label never covers it.
    surface.TextOut(Offset(axisX, 7), 0, vLabel);
}
