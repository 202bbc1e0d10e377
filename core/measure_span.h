// Which part of a run its measures of chaos read: the steps after a
// transient, which the trajectory spends on its way to the attractor.
#pragma once

#include <cstdint>

// The first tenth of the steps, rounded down.
inline std::int32_t DefaultTransient(std::int32_t lastStep) {
    return lastStep / 10;
}

// The measures read steps transient + 1 to lastStep, so samples transient to
// lastStep, but never sample 0, which holds the first step's right-hand sides
// and not a state. EMeasureError when transient is below 0 or leaves no step.
void CheckTransient(std::int32_t transient, std::int32_t lastStep);

// The first sample the section and the maxima read.
inline std::int32_t FirstMeasuredSample(std::int32_t transient) {
    return transient > 0 ? transient : 1;
}
