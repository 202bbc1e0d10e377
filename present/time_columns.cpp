// TTimeColumns: the samples where the column changes, searched by sample.
#include "present/time_columns.h"

#include <algorithm>

void TTimeColumns::Record(std::int64_t first, const TPoint* points, std::size_t n) {
    for (std::size_t k = 0; k < n && kept_; ++k) {
        if (changes_.empty() || points[k].x != changes_.back().column) {
            if (changes_.size() == kMostChanges) {
                kept_ = false;
                changes_.clear();
                break;
            }
            changes_.push_back({first + static_cast<std::int64_t>(k), points[k].x});
        }
    }
}

std::vector<TTimeColumns::TChange>::const_iterator TTimeColumns::After(std::int64_t i) const {
    return std::upper_bound(changes_.begin(), changes_.end(), i,
                            [](std::int64_t s, const TChange& c) { return s < c.first; });
}

std::int32_t TTimeColumns::At(std::int64_t i) const {
    return std::prev(After(i))->column;
}
