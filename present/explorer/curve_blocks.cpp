// One pass over a curve's points for its blocks.
#include "present/explorer/curve_blocks.h"

#include <algorithm>
#include <cmath>

// Reduces a curve to the least and greatest v of each run of kBlock points, so a range query reads
// stored extremes instead of every point. The constructor fills the arrays, Extent combines them
// with the points at a range's ragged ends, and TCurveSummary delays the pass until Blocks is
// first called.
TCurveBlocks::TCurveBlocks(const TViewCurve& curve) {
    if (curve.n <= 0) {
        usable_ = false;
        return;
    }
    // Rounds up so a short last block counts: 130 points give 193 / 64 = 3 blocks, the last
    // holding 2.
    const std::int64_t blocks = (curve.n + kBlock - 1) / kBlock;
    lo_.resize(static_cast<std::size_t>(blocks));
    hi_.resize(static_cast<std::size_t>(blocks));
    double lastU = curve.U(0);
    bool finite = true;
    bool rising = true;
    for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t end = std::min(curve.n, (b + 1) * kBlock);
        double lo = curve.V(b * kBlock);
        double hi = lo;
        for (std::int64_t i = b * kBlock; i < end; ++i) {
            const double u = curve.U(i);
            const double v = curve.V(i);
            finite = finite && std::isfinite(u) && std::isfinite(v);
            // Equal neighbours pass; lastU outlives the block loop, so steps across block borders
            // are checked too.
            rising = rising && u >= lastU;
            lastU = u;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        lo_[static_cast<std::size_t>(b)] = lo;
        hi_[static_cast<std::size_t>(b)] = hi;
    }
    usable_ = finite && rising;
    vMin_ = *std::min_element(lo_.begin(), lo_.end());
    vMax_ = *std::max_element(hi_.begin(), hi_.end());
}

void TCurveBlocks::Extent(const TViewCurve& curve, std::int64_t first, std::int64_t last,
                          double& lo, double& hi) const {
    lo = curve.V(first);
    hi = lo;
    std::int64_t i = first;
    // The points before the first whole block, the whole blocks, the rest.
    for (; i < last && i % kBlock != 0; ++i) {
        lo = std::min(lo, curve.V(i));
        hi = std::max(hi, curve.V(i));
    }
    // For [10, 200), points 10 to 63 go singly, blocks 1 and 2 cover 64 to 191, and 192 to 199
    // follow singly.
    for (; i + kBlock <= last; i += kBlock) {
        lo = std::min(lo, lo_[static_cast<std::size_t>(i / kBlock)]);
        hi = std::max(hi, hi_[static_cast<std::size_t>(i / kBlock)]);
    }
    for (; i < last; ++i) {
        lo = std::min(lo, curve.V(i));
        hi = std::max(hi, curve.V(i));
    }
}

const TCurveBlocks& TCurveSummary::Blocks(const TViewCurve& curve) {
    // Concurrent first callers wait for one build; if it throws, the next call tries again.
    std::call_once(made_, [&] { blocks_ = std::make_unique<const TCurveBlocks>(curve); });
    return *blocks_;
}
