// The pixels of every short line on a surface of one row stride, as offsets
// from the line's start. Nearly every segment of a dense curve reaches only a
// few pixels; with its pixels looked up, a segment is drawn by a fixed run of
// stores, where walking it takes a loop of a few steps and a mispredicted exit.
// Without the table the plots of 10^6 steps take 1.6 times as long
// (plots_bench; see the note atop present/plots/plots.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TShortLines {
public:
    static constexpr std::int32_t kReach = 8;  // the longest |dx| and |dy| held
    static constexpr std::size_t kSlots = kReach;

    // Whether a surface of this stride can have the table: every offset must
    // fit 32 bits.
    static bool Fits(std::ptrdiff_t stride) {
        return stride >= 0 && stride <= (std::ptrdiff_t{1} << 31) / (2 * (kReach + 1));
    }
    static bool Holds(std::int32_t dx, std::int32_t dy) {
        return static_cast<std::uint32_t>(dx + kReach) <= 2U * kReach &&
               static_cast<std::uint32_t>(dy + kReach) <= 2U * kReach;
    }

    explicit TShortLines(std::ptrdiff_t stride);  // Fits(stride)

    // The kSlots offsets of the segment to (dx, dy), Holds(dx, dy): the pixels
    // of its line, start included and end left out, then the start again over
    // the remaining slots. The end pixel is not among them: along a curve it
    // is the next segment's start.
    const std::int32_t* Of(std::int32_t dx, std::int32_t dy) const {
        const auto row = static_cast<std::size_t>(dy + kReach);
        const auto column = static_cast<std::size_t>(dx + kReach);
        return offsets_.data() + (row * kSide + column) * kSlots;
    }

private:
    static constexpr std::size_t kSide = 2 * kReach + 1;
    std::vector<std::int32_t> offsets_;  // kSide x kSide segments of kSlots
};
