// The segment: the move, the end pixel, then the line, in this order, as
// every picture file records them.
#include "present/raster/segment.h"

void DrawSegment(TSurface& surface, TPoint a, TPoint b, TColor color) {
    surface.MoveTo(a.x, a.y);
    surface.SetPixel(b.x, b.y, color);
    surface.LineTo(b.x, b.y);
}
