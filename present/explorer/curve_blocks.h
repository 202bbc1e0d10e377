// The least and greatest v of each block of a curve's points, made once the
// first time a long curve against time is drawn, so that a redraw finds the
// extremes of the points in a pixel column without reading them all. For
// speed: with blocks of 64 points the column drawing takes 25 ms for 10^7
// steps at 1600x1000, against 271 for every point drawn (view_bench).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "present/explorer/view_curve.h"

class TCurveBlocks {
public:
    static constexpr std::int64_t kBlock = 64;

    // Reads every point once; Usable() is false where u goes back somewhere
    // or a value is not finite.
    explicit TCurveBlocks(const TViewCurve& curve);

    bool Usable() const { return usable_; }
    double VMin() const { return vMin_; }
    double VMax() const { return vMax_; }
    // The least and greatest v of the points [first, last), first < last.
    void Extent(const TViewCurve& curve, std::int64_t first, std::int64_t last, double& lo,
                double& hi) const;

private:
    bool usable_ = true;
    double vMin_ = 0.0;
    double vMax_ = 0.0;
    std::vector<double> lo_;
    std::vector<double> hi_;
};

// The blocks of the curve it was made for, made at their first use; a curve
// copied with other strides or another length (a thinned one) does not match.
class TCurveSummary {
public:
    explicit TCurveSummary(const TViewCurve& curve)
        : u_(curve.u), uStride_(curve.uStride), v_(curve.v), vStride_(curve.vStride), n_(curve.n) {}

    bool Matches(const TViewCurve& curve) const {
        return curve.u == u_ && curve.uStride == uStride_ && curve.v == v_ &&
               curve.vStride == vStride_ && curve.n == n_;
    }
    // Only for a curve that matches.
    const TCurveBlocks& Blocks(const TViewCurve& curve);

private:
    const double* u_;
    std::ptrdiff_t uStride_;
    const double* v_;
    std::ptrdiff_t vStride_;
    std::int64_t n_;
    std::once_flag made_;
    std::unique_ptr<const TCurveBlocks> blocks_;
};
