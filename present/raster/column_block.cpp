// StaysInColumn and AllOnSurface, in loops without a branch that the
// compiler runs in vectors.
#include "present/raster/column_block.h"

#include <algorithm>

#include "present/raster/vector_clones.h"

// The scan goes on after a point fails, as an early exit would put a branch in the loop.
VITRELL_VECTOR_CLONES
bool StaysInColumn(const TPoint* points, std::size_t n, std::int32_t column, std::int32_t height,
                   std::int32_t& top, std::int32_t& bottom) {
    // Unsigned, a negative row lies beyond the last.
    const auto rows = static_cast<std::uint32_t>(height);
    unsigned stays = 1;
    // Running bounds in locals: stores through top and bottom could otherwise alias the points'
    // coordinates.
    std::int32_t low = top;
    std::int32_t high = bottom;
    for (std::size_t k = 0; k < n; ++k) {
        stays &= (points[k].x == column ? 1U : 0U) &
                 (static_cast<std::uint32_t>(points[k].y) < rows ? 1U : 0U);
        low = std::min(low, points[k].y);
        high = std::max(high, points[k].y);
    }
    // Written even on failure, so DrawAlongColumns passes copies and drops them when the answer is
    // false.
    top = low;
    bottom = high;
    return stays != 0;
}

VITRELL_VECTOR_CLONES
bool AllOnSurface(const TPoint* points, std::size_t n, std::int32_t width, std::int32_t height) {
    // Neither size may be negative: cast, it would let far-off points pass.
    const auto columns = static_cast<std::uint32_t>(width);
    const auto rows = static_cast<std::uint32_t>(height);
    unsigned on = 1;
    for (std::size_t k = 0; k < n; ++k) {
        // One comparison tests both ends: x = -1 becomes 4294967295, which is not below columns.
        on &= (static_cast<std::uint32_t>(points[k].x) < columns ? 1U : 0U) &
              (static_cast<std::uint32_t>(points[k].y) < rows ? 1U : 0U);
    }
    return on != 0;
}
