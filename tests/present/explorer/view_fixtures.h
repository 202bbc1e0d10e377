// A Lorenz run as the explorer keeps it, for the tests of its views: a plain
// Euler step in doubles with the default parameters, deterministic.
#pragma once

#include <cstdint>
#include <memory>

#include "present/explorer/view_run.h"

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
    return run;
}
