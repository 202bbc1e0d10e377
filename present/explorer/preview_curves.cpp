// The stretches of a moving frame's preview, cut out of the lines in place.
#include "present/explorer/preview_curves.h"

#include <algorithm>
#include <utility>

namespace {

// Thins long lines by copying curve descriptors with shifted data pointers, so the points
// themselves stay where they are. Cuttable picks the curves that count towards the total and may
// be cut; the others pass through whole, in order.
bool Cuttable(const TViewCurve& c) {
    return !c.dots && c.steps == nullptr && c.summary == nullptr;
}

}  // namespace

bool PreviewCurves(const std::vector<TViewCurve>& curves, std::int64_t limit,
                   std::vector<TViewCurve>& preview) {
    std::int64_t total = 0;
    for (const TViewCurve& c : curves) {
        if (Cuttable(c))
            total += c.n;
    }
    if (total <= limit)
        return false;
    std::vector<TViewCurve> out;
    for (const TViewCurve& c : curves) {
        // The line's share of limit, at least two points a stretch.
        const std::int64_t length = std::max<std::int64_t>(
            2, static_cast<std::int64_t>(static_cast<double>(limit) * static_cast<double>(c.n) /
                                         static_cast<double>(total)) /
                   kPreviewStretches);
        if (!Cuttable(c) || c.n <= length * kPreviewStretches) {
            out.push_back(c);
            continue;
        }
        for (std::int64_t s = 0; s < kPreviewStretches; ++s) {
            // Here n exceeds 64 lengths, so starts lie at least a length apart and stretches never
            // overlap. With n = 1,000,000 and length 6250 they are 0, 15773 and so on to 993750,
            // ending on the last point.
            const std::int64_t first = s * (c.n - length) / (kPreviewStretches - 1);
            TViewCurve stretch = c;
            stretch.u += first * c.uStride;
            stretch.v += first * c.vStride;
            stretch.n = length;
            out.push_back(stretch);
        }
    }
    preview = std::move(out);
    return true;
}
