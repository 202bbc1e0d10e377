// What the explorer shows: the samples of the last run that ended well,
// copied out of the run's arrays, with the parameters they were made with
// and the extremes the run found over them.
// Shared, read-only, by every view of the explorer; the window's memory
// budget counts its bytes while the explorer keeps it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/extremes.h"
#include "core/run_params.h"
#include "core/sample.h"
#include "present/plots/plots.h"

// A number no other run made in this process has.
inline std::uint64_t NextViewRunSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct TViewRun {
    // Samples 0 to lastStep of x, y and z, as the run's arrays held them.
    std::vector<TSample> X1, X2, X3;
    std::int32_t lastStep = 0;
    // Over those samples, minAll and maxAll included: the plots' views fit
    // their scales to them as the main window's plots do.
    TExtremes extremes{};
    // The run's parameters, as the run converted them.
    double q = 0, r = 0, b = 0, h = 0;
    // Whether the run wrote a listing line per step: a pinned sample can then
    // be shown in the window's listing.
    bool detailed = false;
    // The start the run stepped from: the Lyapunov view steps its
    // displacements from there.
    double x0 = 0, y0 = 0, z0 = 0;
    // Tells this run from any other, for a view that keeps what it derives
    // from a run: another run may take this one's place in memory.
    std::uint64_t serial = NextViewRunSerial();

    TPlotSamples Samples() const { return {X1.data(), X2.data(), X3.data(), lastStep, h}; }
    TRunParams Params() const { return {q, r, b, h, lastStep, x0, y0, z0}; }
    std::uint64_t Bytes() const { return 3 * X1.size() * sizeof(TSample); }
};
