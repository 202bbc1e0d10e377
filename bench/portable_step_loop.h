// The step loop on the soft-float extended real, callable from a program whose
// core runs on the x87 unit: portable_step_loop.cpp compiles the scheme a
// second time for it.
#pragma once

#include <cstdint>

#include "core/run_params.h"
#include "core/sample.h"

// Sample 0 and steps 1 to steps of params on the soft-float, into arrays that
// hold steps + 1 samples, as the x87 core's StartScheme and AdvanceSteps do.
void PortableStepLoop(const TRunParams& params, TSample* X1, TSample* X2, TSample* X3,
                      std::int32_t steps);
