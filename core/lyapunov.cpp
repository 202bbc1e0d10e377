// The tangent frame carried along the stored samples.
#include "core/lyapunov.h"

#include <algorithm>
#include <cmath>

#include "core/exceptions.h"
#include "core/measure_span.h"
#include "core/step_scheme.h"
#include "core/tangent_frame.h"

TLyapunovSpectrum MeasureLyapunov(const TRunParams& params, const TSample* X1, const TSample* X2,
                                  const TSample* X3, std::int32_t lastStep, std::int32_t transient,
                                  std::int32_t estimateCount) {
    CheckTransient(transient, lastStep);
    if (params.h == 0.0)
        throw EMeasureError("a step h of 0 makes no time to divide the exponents by");
    // Sample k - 1 of step k, from step 2 on; step 1 starts from x0, y0, z0.
    const auto old = [&](std::int32_t k) { return TOldSample{X1[k].x, X2[k].x, X3[k].x}; };
    return SpectrumAlong(params, transient, lastStep, estimateCount, old);
}

double KaplanYorkeDimension(const TLyapunovExponents& lambda) {
    double sum = 0.0;
    for (int j = 0; j < 3; ++j) {
        if (sum + lambda[j] < 0.0)
            return j + sum / std::fabs(lambda[j]);
        sum += lambda[j];
    }
    return 3.0;
}
