// Each worker of a sweep on a core of its own: left to the scheduler, two
// workers of --jobs 2 were found on one CPU in 24 of 45 runs, halving the
// sweep's speed.
#pragma once

#include <vector>

class TCorePinning {
public:
    // Pins only when the process may run on exactly as many CPUs as there
    // are workers (its own cores, as a Slurm task's or a machine's given
    // whole), and more than one: on a machine shared with other processes a
    // worker pinned to a busy CPU would wait instead of moving on.
    explicit TCorePinning(int workers);
    // Binds the calling thread to worker's CPU; nothing when not pinning.
    void Pin(int worker) const;

private:
    std::vector<int> cpus_;  // empty when not pinning
};
