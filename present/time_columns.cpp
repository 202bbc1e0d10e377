// TTimeColumns: the samples where the column changes, searched by sample.
#include "present/time_columns.h"

#include <algorithm>

// Stores a sample only where its column differs from the last one stored; After then finds any
// sample's stretch by binary search. That search relies on batches arriving in rising sample
// order.
void TTimeColumns::Record(std::int64_t first, const TPoint* points, std::size_t n) {
    constexpr std::size_t kBlock = 64;
    std::size_t k = 0;
    while (k < n && kept_) {
        // A whole block still in the last column is passed over at once.
        if (!changes_.empty() && k + kBlock <= n) {
            const std::int32_t column = changes_.back().column;
            unsigned same = 1;
            for (std::size_t j = k; j < k + kBlock; ++j) {
                same &= points[j].x == column ? 1U : 0U;
            }
            if (same != 0) {
                k += kBlock;
                continue;
            }
        }
        const std::size_t end = std::min(n, k + kBlock);
        for (; k < end; ++k) {
            if (!changes_.empty() && points[k].x == changes_.back().column) {
                continue;
            }
            // Tested only when another change is due, so exactly kMostChanges still fit. Once
            // kept_ is false, later calls skip the loop.
            if (changes_.size() == kMostChanges) {
                kept_ = false;
                changes_.clear();
                return;
            }
            changes_.push_back({first + static_cast<std::int64_t>(k), points[k].x});
        }
    }
}

std::vector<TTimeColumns::TChange>::const_iterator TTimeColumns::After(std::int64_t i) const {
    // With changes at samples 0, 5 and 9, sample 5 yields the one at 9.
    return std::upper_bound(changes_.begin(), changes_.end(), i,
                            [](std::int64_t s, const TChange& c) { return s < c.first; });
}

std::int32_t TTimeColumns::At(std::int64_t i) const {
    // The change before After(i) covers i; a sample earlier than the first recorded has none, and
    // std::prev would leave the vector.
    return std::prev(After(i))->column;
}
