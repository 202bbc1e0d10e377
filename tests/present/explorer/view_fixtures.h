// Runs as the explorer keeps them, for the tests of its views: a Lorenz run
// by a plain Euler step in doubles with the default parameters,
// deterministic, and the extremes a run hands over with its samples.
#pragma once

#include <cstdint>
#include <memory>

#include "core/extremes.h"
#include "present/explorer/view_run.h"

// The extremes of a run's samples, as a run hands them over with them: the
// plots' views fit to them.
inline void KeepExtremes(TViewRun& run) {
    FindExtremes(run.X1.data(), run.X2.data(), run.X3.data(), run.lastStep, run.extremes);
    FindOverallExtremes(run.extremes);
}

inline std::shared_ptr<TViewRun> MakeLorenzViewRun(std::int32_t steps, double h = 0.007) {
    auto run = std::make_shared<TViewRun>();
    run->q = 10;
    run->r = 28;
    run->b = 3;
    run->h = h;
    run->lastStep = steps;
    double x = 0.1, y = 0.1, z = 0.1;
    for (std::int32_t k = 0; k <= steps; ++k) {
        const double t = k * h;
        run->X1.push_back({x, t});
        run->X2.push_back({y, t});
        run->X3.push_back({z, t});
        const double dx = 10.0 * (y - x);
        const double dy = 28.0 * x - y - x * z;
        const double dz = x * y - 3.0 * z;
        x += h * dx;
        y += h * dy;
        z += h * dz;
    }
    KeepExtremes(*run);
    return run;
}
