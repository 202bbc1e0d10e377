// The columns of the time plot by sample. Its three curves take their times
// from the same samples, so the first curve's columns serve the other two
// without reading or mapping the times again. They are kept as the samples
// where the column changes, which for a time plot is about once per pixel
// of its width; past a bound on their number they are no longer kept.
// Without them the plots of 10^6 steps take 1.12 times as long (plots_bench;
// see the note atop present/plots.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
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
    // Calls run(offset, count, column) for each stretch of samples first to
    // first + n - 1, recorded and kept, that share a column, in order;
    // offset counts from first.
    template <class TRun>
    void ForEachRun(std::int64_t first, std::size_t n, TRun run) const {
        auto change = After(first);
        std::int32_t column = std::prev(change)->column;
        std::size_t offset = 0;
        while (offset < n) {
            std::size_t end = n;
            if (change != changes_.end() && change->first - first < static_cast<std::int64_t>(n)) {
                end = static_cast<std::size_t>(change->first - first);
            }
            run(offset, end - offset, column);
            offset = end;
            if (change != changes_.end() && offset < n) {
                column = change->column;
                ++change;
            }
        }
    }

private:
    static constexpr std::size_t kMostChanges = 1 << 16;
    struct TChange {
        std::int64_t first;  // the first sample in this column
        std::int32_t column;
    };
    // The first change after sample i.
    std::vector<TChange>::const_iterator After(std::int64_t i) const;

    std::vector<TChange> changes_;  // by first, rising
    bool kept_ = true;
};
