// The CSV files of a run's measures of chaos: a step, then doubles as the
// shortest text that reads back to the same bits, '.' for the point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/lyapunov.h"
#include "core/poincare_section.h"
#include "core/z_maxima.h"

// Each returns false when the stream would not take a line.
// step,t,x,y for each crossing.
bool WriteSectionCsv(std::FILE* out, const std::vector<TSectionPoint>& section);
// step,t,z,next for each maximum that has a next one.
bool WriteMaximaCsv(std::FILE* out, const std::vector<TZMaximum>& maxima);
// step,t,lambda1,lambda2,lambda3,band1,band2,band3 for each running estimate
// of a spectrum measured after transient steps, band the standard error of
// each exponent (LyapunovBand), empty while too few estimates are in; X1 gives
// the time.
bool WriteLyapunovCsv(std::FILE* out, const std::vector<TLyapunovEstimate>& estimates,
                      const TSample* X1, std::int32_t transient);
