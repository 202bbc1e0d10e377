// How far the running estimates of the Lyapunov exponents may sit from where
// they would settle: the standard error of each, from the means of the
// exponents over batches of the measured steps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/lyapunov.h"

// For each running estimate of a spectrum measured after transient steps, the
// standard error of its three exponents: the measured steps up to it cut into
// about the square root of the estimates so far as batches of equal length,
// between successive estimates, and the spread of the batches' exponents over
// the square root of their number. A batch spans many loops of the attractor
// once the run is long, so that the batches are nearly independent and the
// error shrinks as one over the square root of the time. nullopt while there
// are fewer than four estimates to make batches of.
std::vector<std::optional<TLyapunovExponents>> LyapunovBand(
    const std::vector<TLyapunovEstimate>& estimates, std::int32_t transient);
