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
#include <string_view>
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
    // What the readout of a point names, in order: each value's name and the
    // array it is read from, at the point's place in steps[0]; with an error,
    // the array of its standard errors beside it, read as "λ1 = … ± …" where
    // the error is finite.
    static constexpr std::size_t kNoError = static_cast<std::size_t>(-1);
    struct TReadoutColumn {
        const char* name;
        std::size_t values;
        std::size_t error = kNoError;
    };
    std::vector<TReadoutColumn> readout;

    // The arrays the curves read.
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::int32_t>> steps;
};

// The readout of the set's point at a step, "k = 12; λ1 = …", as
// present/view_texts.h writes it; empty where no point has that step.
std::string ReadoutOf(const TCurveSet& set, std::int64_t step, std::string_view separator);

// Upward crossings of z = r - 1: y against x, dots, each at its crossing
// step; C+ and C- marked, as they lie in the plane. Read as the crossing's
// x and y.
std::unique_ptr<const TCurveSet> SectionCurves(const TViewRun& run);
// Each maximum of z against the next, dots, at the step of the first; with
// the diagonal, where a maximum would repeat. Read as zₙ and zₙ₊₁.
std::unique_ptr<const TCurveSet> LorenzMapCurves(const TViewRun& run);
// lambda1, lambda2 and lambda3 as estimated up to each time, count estimates
// at most (as many as `--lyapunov-trace` writes), in the time plot's red,
// blue and green; with the zero line, and each exponent's band: two guides
// in a pale shade of its colour at the estimate plus and minus its standard
// error from batch means (core/lyapunov_band.h), from the first estimate that
// has one. Read as t and the three exponents, each with its error.
std::unique_ptr<const TCurveSet> LyapunovCurves(const TViewRun& run, std::int32_t count = 1000);
