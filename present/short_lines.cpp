// TShortLines: each segment's pixels by the line formula of clipped_line.h.
#include "present/short_lines.h"

#include <cstdlib>

// Fills the table in the order Of indexes it, dy outside dx, each from -kReach, so the two must
// change together. Fits(stride) must hold: it keeps the narrowed stride and its products within 32
// bits.
TShortLines::TShortLines(std::ptrdiff_t stride) : offsets_(kSide * kSide * kSlots) {
    const auto stride32 = static_cast<std::int32_t>(stride);
    std::int32_t* slot = offsets_.data();
    for (std::int32_t dy = -kReach; dy <= kReach; ++dy) {
        for (std::int32_t dx = -kReach; dx <= kReach; ++dx) {
            const std::int32_t ax = std::abs(dx);
            const std::int32_t ay = std::abs(dy);
            const bool xMajor = ax >= ay;
            const std::int32_t major = xMajor ? ax : ay;
            const std::int32_t minor = xMajor ? ay : ax;
            const std::int32_t xStep = dx < 0 ? -1 : 1;
            const std::int32_t yStep = dy < 0 ? -1 : 1;
            for (std::int32_t n = 0; n < static_cast<std::int32_t>(kSlots); ++n) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                // For dx = dy = 0 major is 0, so this test also keeps the division from running
                // with a zero divisor.
                if (n < major) {
                    // The minor offset of step n, rounded half away from the start.
                    const std::int32_t offset = (2 * n * minor + major) / (2 * major);
                    // To (5, 2) the offsets are 0, 0, 1, 1, 2. Signs enter only here, so mirrored
                    // lines round alike.
                    x = (xMajor ? n : offset) * xStep;
                    y = (xMajor ? offset : n) * yStep;
                }
                *slot++ = x + y * stride32;
            }
        }
    }
}
