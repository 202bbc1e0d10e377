// The trajectory as CSV: a header "step,t,x,y,z", then one line per sample
// from step 0 to lastStep, each double in the shortest text that reads back
// to the same bits.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/sample.h"

// Streams the lines through a fixed buffer, never the whole text at once.
// Returns false when the stream reports a write error.
bool WriteTrajectoryCsv(std::FILE* out, const TSample* X1, const TSample* X2, const TSample* X3,
                        std::int32_t lastStep);
