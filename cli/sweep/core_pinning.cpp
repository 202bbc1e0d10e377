// Through the affinity mask, the only control Linux gives a thread over
// where it runs.
#include "cli/sweep/core_pinning.h"

#include <pthread.h>
#include <sched.h>

TCorePinning::TCorePinning(int workers) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (workers < 2 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    if (CPU_COUNT(&allowed) != workers)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cpus_.push_back(cpu);
    }
}

void TCorePinning::Pin(int worker) const {
    if (cpus_.empty())
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus_[static_cast<std::size_t>(worker) % cpus_.size()], &one);
    // A refusal leaves the thread where the scheduler puts it, as unpinned.
    (void)pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}
