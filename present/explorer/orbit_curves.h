// The orbits view's curves: the short periodic orbits of the scheme's map at
// the run's parameters, each traced over one period, drawn over the
// attractor x over y as the phase view draws it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/periodic_orbit.h"
#include "present/explorer/chaos_curves.h"
#include "present/explorer/view_run.h"

// The words the view looks for, shortest first.
inline constexpr std::array<const char*, 4> kOrbitWords{"LR", "LLR", "LLLR", "LLRR"};

struct TOrbitCurves {
    // The attractor first, the run's samples, read as they are; then one
    // closed curve per orbit found, in the order of found.
    TCurveSet set;
    std::vector<TPeriodicOrbit> found;
    // The words of kOrbitWords with no orbit found at these parameters: the
    // run's own loops never spell the word, or Newton did not close it.
    std::vector<std::string> missing;
};

// The orbit's trajectory over one period, x and y: from its point on the
// section z = r - 1, the scheme's samples, and last the return onto the
// section, placed as the orbit's search places it, so that the curve closes
// on itself as closely as the orbit does.
struct TOrbitTrace {
    std::vector<double> x, y;
};
TOrbitTrace TraceOrbit(const TOrbitParams& params, const TPeriodicOrbit& orbit);

// Each orbit of kOrbitWords at the run's q, r, b, h, Newton started from the
// run's own crossing of the section nearest to closing on that word.
std::unique_ptr<const TOrbitCurves> OrbitCurves(const TViewRun& run);

// The sample under the pointer, then each orbit's word and period,
// "LR: T = 1,55…", and a dash for a word not found: "LLRR: —".
std::string OrbitReadout(const TViewRun& run, const TOrbitCurves& curves, std::int64_t step,
                         std::string_view separator);
