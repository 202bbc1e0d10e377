// The extents of a view's data and the fit a source gets by default.
#include "present/explorer/view_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "present/explorer/view_texts.h"

namespace {

// Folds points into a running rectangle that starts inverted, so the first finite point sets all
// four edges. The default Fit frames the curves alone, while the default Bounds also takes in the
// marks' points. A mark far from the curves therefore widens the bounds without shrinking the
// curves in the fit.
struct TExtent {
    double uMin = std::numeric_limits<double>::infinity();
    double uMax = -std::numeric_limits<double>::infinity();
    double vMin = std::numeric_limits<double>::infinity();
    double vMax = -std::numeric_limits<double>::infinity();

    void Take(double u, double v) {
        // Dropped whole if either coordinate is not finite: an infinite edge would make FitFrame's
        // scale 0.
        if (!std::isfinite(u) || !std::isfinite(v))
            return;
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
        vMin = std::min(vMin, v);
        vMax = std::max(vMax, v);
    }
    TDataBounds Bounds() const {
        // Still inverted means no finite point came; u and v change together, so testing u covers
        // both. A lone point (3, 4) passes as 3, 3, 4, 4, which FitFrame widens by 1 each way.
        if (uMin > uMax)
            return {-1.0, 1.0, -1.0, 1.0};
        return {uMin, uMax, vMin, vMax};
    }
};

void TakeCurves(TExtent& extent, std::span<const TViewCurve> curves) {
    for (const TViewCurve& c : curves) {
        for (std::int64_t i = 0; i < c.n; ++i)
            extent.Take(c.U(i), c.V(i));
    }
}

}  // namespace

TViewFrame TViewSource::Fit(const TViewRun& run, std::int32_t width, std::int32_t height) const {
    return FitFrame(CurveBounds(Curves(run)), width, height, kFitMargin);
}

TDataBounds TViewSource::Bounds(const TViewRun& run) const {
    return ViewBounds(Curves(run), Marks(run));
}

std::string TViewSource::Readout(const TViewRun& run, std::int64_t step,
                                 std::string_view separator) const {
    return SampleText(run, step, separator);
}

TDataBounds CurveBounds(std::span<const TViewCurve> curves) {
    TExtent extent;
    TakeCurves(extent, curves);
    return extent.Bounds();
}

TDataBounds ViewBounds(std::span<const TViewCurve> curves, std::span<const TViewMark> marks) {
    TExtent extent;
    TakeCurves(extent, curves);
    for (const TViewMark& m : marks) {
        // A level crosses the whole view, so its line may lie outside these bounds.
        if (!m.level)
            extent.Take(m.u, m.v);
    }
    return extent.Bounds();
}
