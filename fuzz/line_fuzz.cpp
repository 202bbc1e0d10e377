// Lines over arbitrary int32 end points on small surfaces: only pixels of the
// surface are touched, and exactly those of the whole, unclipped line, whose
// pixel at step i along the major axis is offset by
// floor((2 i minor + major) / (2 major)) along the minor one.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "present/raster/raster_surface.h"

namespace {

std::int32_t ReadInt32(const std::uint8_t* data) {
    std::int32_t v;
    std::memcpy(&v, data, sizeof v);
    return v;
}

// Wide enough for 2 * along * minor; an extension of both compilers.
__extension__ using TInt128 = __int128;

std::int64_t FloorDiv(TInt128 a, TInt128 b) {
    TInt128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<std::int64_t>(q);
}

// The colour the whole line gives pixel (px, py): pen if the line covers it.
bool Covers(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t px,
            std::int64_t py) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady;
    if (major == 0)
        return false;
    const std::int64_t minor = xMajor ? ady : adx;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t along = ((xMajor ? px - x0 : py - y0)) * majorStep;
    if (along < 0 || along >= major)
        return false;
    const std::int64_t offset =
        FloorDiv(static_cast<TInt128>(2) * along * minor + major, static_cast<TInt128>(2) * major);
    const std::int64_t across = xMajor ? y0 + minorStep * offset : x0 + minorStep * offset;
    return across == (xMajor ? py : px);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 18)
        return 0;
    const std::int32_t width = data[0] % 48;
    const std::int32_t height = data[1] % 48;
    const std::int32_t x0 = ReadInt32(data + 2);
    const std::int32_t y0 = ReadInt32(data + 6);
    const std::int32_t x1 = ReadInt32(data + 10);
    const std::int32_t y1 = ReadInt32(data + 14);

    TRasterSurface surface(width, height);
    surface.SetPenColor(clBlack);
    surface.MoveTo(x0, y0);
    surface.LineTo(x1, y1);
    if (surface.PositionX() != x1 || surface.PositionY() != y1)
        std::abort();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const bool drawn = surface.Pixel(x, y) == clBlack;
            if (drawn != Covers(x0, y0, x1, y1, x, y))
                std::abort();
        }
    }
    return 0;
}
