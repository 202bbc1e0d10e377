// The curves of the three views of chaos, made from a run once and kept with
// it: the Poincare section on z = r - 1, the Lorenz map of the maxima of z,
// and the Lyapunov exponents converging as the steps add up. The measures
// read the steps after the command line's default transient, the first
// tenth, so that the views agree with `--section`, `--maxima` and
// `--lyapunov-trace` of the same run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "present/explorer/view_curve.h"
#include "present/explorer/view_run.h"
#include "present/explorer/view_source.h"

// Curves with the arrays they read; the curves point into the arrays, so a
// set is made in place and never copied.
struct TCurveSet {
    TCurveSet() = default;
    TCurveSet(const TCurveSet&) = delete;
    TCurveSet& operator=(const TCurveSet&) = delete;

    std::vector<TViewCurve> curves;  // in drawing order
    std::vector<TViewMark> marks;
    // Why there are no curves: a run too short for its measure.
    std::string note;

    // The arrays the curves read.
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::int32_t>> steps;
};

// Upward crossings of z = r - 1: y against x, dots, each at its crossing
// step; C+ and C- marked, as they lie in the plane.
std::unique_ptr<const TCurveSet> SectionCurves(const TViewRun& run);
// Each maximum of z against the next, dots, at the step of the first; with
// the diagonal, where a maximum would repeat.
std::unique_ptr<const TCurveSet> LorenzMapCurves(const TViewRun& run);
// lambda1, lambda2 and lambda3 as estimated up to each time, count estimates
// at most (as many as `--lyapunov-trace` writes), in the time plot's red,
// blue and green; with the zero line.
std::unique_ptr<const TCurveSet> LyapunovCurves(const TViewRun& run, std::int32_t count = 1000);
