// The Lyapunov spectrum of a run: three displacements carried along the
// stored trajectory by the tangent map of the step, kept orthonormal, their
// growth per unit time after the transient, and the Kaplan-Yorke dimension.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/run_params.h"
#include "core/sample.h"

// lambda1 >= lambda2 >= lambda3, per unit time (the logarithms divided by h).
using TLyapunovExponents = std::array<double, 3>;

// The exponents as counted up to one step.
struct TLyapunovEstimate {
    std::int32_t step;
    TLyapunovExponents lambda;
};

struct TLyapunovSpectrum {
    TLyapunovExponents lambda;
    double dimension;  // Kaplan-Yorke
    // Running estimates, steps ascending, evenly spread over the measured
    // steps; the last is at lastStep and equals the spectrum.
    std::vector<TLyapunovEstimate> estimates;
};

// The spectrum of the samples of a run of params that reached lastStep,
// measured over steps transient + 1 to lastStep; the displacements start as
// the unit axes at step 1 and settle during the transient. estimateCount
// running estimates at most (at least the final one). EMeasureError for a
// transient that leaves no step or for h = 0. Step 1 starts from x0, y0, z0,
// not from sample 0, which holds the right-hand sides of that step.
TLyapunovSpectrum MeasureLyapunov(const TRunParams& params, const TSample* X1, const TSample* X2,
                                  const TSample* X3, std::int32_t lastStep, std::int32_t transient,
                                  std::int32_t estimateCount = 1);

// j + (lambda1 + ... + lambdaj) / |lambda(j+1)| for the largest j whose sum is
// not below 0; 0 when lambda1 < 0, 3 when all three sum to 0 or more.
double KaplanYorkeDimension(const TLyapunovExponents& lambda);
