// Runs the values of a sweep on a pool of threads and hands the results on in
// value order, whatever order the runs finish in.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/sweep/sweep_values.h"

struct TSweepResult {
    bool failed = false;
    std::string line;            // the output line, without its line break
    std::vector<double> maxima;  // for the diagram: z's local maxima, ascending
    // With --lyapunov: lambda1, for the diagram.
    std::optional<double> lambda1 = std::nullopt;
};

// Runs one value; must not throw (a failed run is a result).
using TSweepRun = std::function<TSweepResult(const TSweepValue& value)>;
// Takes result i (in values' order) once every result before it was taken.
using TSweepTake = std::function<void(std::size_t i, TSweepResult&& result)>;
// Told after each run how many of how many are done.
using TSweepProgress = std::function<void(std::size_t done, std::size_t total)>;

// Runs neighbouring values together; one result per value, in their order;
// must not throw.
using TSweepRunGroup = std::function<std::vector<TSweepResult>(std::span<const TSweepValue>)>;

// jobs threads (at least 1) take the values in order, one run each at a time;
// a finished result waits only until those before it are taken. take and
// progress are called under one lock, never two at once.
void RunSweep(const std::vector<TSweepValue>& values, int jobs, const TSweepRun& run,
              const TSweepTake& take, const TSweepProgress& progress = {});
// The same with each thread taking up to group neighbouring values at a time
// (at least 1), progress told once per value.
void RunSweepGroups(const std::vector<TSweepValue>& values, int jobs, std::size_t group,
                    const TSweepRunGroup& run, const TSweepTake& take,
                    const TSweepProgress& progress = {});
