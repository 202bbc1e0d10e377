// TShortLines: each segment's pixels as the raster's line walker puts them.
#include "present/raster/short_lines.h"

#include "present/raster/clipped_line.h"

TShortLines::TShortLines(std::ptrdiff_t stride) : offsets_(kSide * kSide * kSlots, 0) {
    // Segments in the order Of finds them: dy, then dx, from -kReach. The
    // slots past a segment's pixels keep offset 0, its start.
    std::int32_t* segment = offsets_.data();
    for (std::int32_t dy = -kReach; dy <= kReach; ++dy) {
        for (std::int32_t dx = -kReach; dx <= kReach; ++dx) {
            std::int32_t* slot = segment;
            WalkSteps(StepsOver(dx, dy, stride), std::ptrdiff_t{0}, [&slot](std::ptrdiff_t offset) {
                *slot++ = static_cast<std::int32_t>(offset);
            });
            segment += kSlots;
        }
    }
}
