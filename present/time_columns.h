// The columns of the time plot by sample. Its three curves take their times
// from the same samples, so the first curve's columns serve the other two
// without reading or mapping the times again. They are kept as the samples
// where the column changes, which for a time plot is about once per pixel
// of its width; past a bound on their number they are no longer kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/surface.h"

class TTimeColumns {
public:
    // The columns of samples first to first + n - 1, in order after those
    // recorded before.
    void Record(std::int64_t first, const TPoint* points, std::size_t n);
    // Whether every sample recorded so far can be told.
    bool Kept() const { return kept_; }
    // The column of sample i, recorded and kept.
    std::int32_t At(std::int64_t i) const;
    // Sets x of points[0, n) to the columns of samples first on, recorded and kept.
    void Fill(std::int64_t first, std::size_t n, TPoint* points) const;

private:
    static constexpr std::size_t kMostChanges = 1 << 16;
    struct TChange {
        std::int64_t first;  // the first sample in this column
        std::int32_t column;
    };
    std::vector<TChange> changes_;  // by first, rising
    bool kept_ = true;
};
