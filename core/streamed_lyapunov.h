// The Lyapunov spectrum of a run that is never stored: the scheme stepped a
// slice at a time, the tangent frame carried along each slice before the next
// overwrites it. For runs too long to keep, as the extrapolation's runs at an
// eighth of the step are.
#pragma once

#include <cstdint>

#include "core/lyapunov.h"
#include "core/run_params.h"

// The spectrum MeasureLyapunov gives for the stored samples of a run of
// params that reached params.steps, to the bit, with the same transient and
// estimates; the scheme's failures as the run meets them, EMeasureError as
// MeasureLyapunov's.
TLyapunovSpectrum StreamLyapunov(const TRunParams& params, std::int32_t transient,
                                 std::int32_t estimateCount = 1);
