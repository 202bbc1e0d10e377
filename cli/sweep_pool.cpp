// A counter hands out the next value; finished results wait in a map keyed by
// their place until the results before them are taken.
#include "cli/sweep_pool.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Each run frees its three arrays and the next run on the thread asks for the
// same sizes again. By default glibc hands arrays of this size back to the
// system on free and faults every page in anew for the next run, and two
// threads faulting at once queue on the kernel's lock for the address space:
// 400 values of 10^5 steps took 7.8 s on one job and 4.5 s on two. Kept in the
// thread's arena for the next run, they take 3.3 s and 1.7 s. Memory stays
// bounded by one run's arrays a thread: the largest arrays (from 32 MiB, the
// most glibc lets the threshold be) are still mapped and unmapped per run.
void KeepFreedArraysForReuse() {
#if defined(__GLIBC__)
    constexpr int kLargestFromArena = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestFromArena);
    mallopt(M_TRIM_THRESHOLD, 4 * kLargestFromArena);
#endif
}

}  // namespace

void RunSweep(const std::vector<TSweepValue>& values, int jobs, const TSweepRun& run,
              const TSweepTake& take, const TSweepProgress& progress) {
    KeepFreedArraysForReuse();
    const std::size_t total = values.size();
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::map<std::size_t, TSweepResult> waiting;
    std::size_t nextTaken = 0;
    std::size_t done = 0;

    const auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= total)
                return;
            TSweepResult result = run(values[i]);
            const std::lock_guard<std::mutex> guard(lock);
            waiting.emplace(i, std::move(result));
            while (!waiting.empty() && waiting.begin()->first == nextTaken) {
                take(nextTaken, std::move(waiting.begin()->second));
                waiting.erase(waiting.begin());
                ++nextTaken;
            }
            ++done;
            if (progress)
                progress(done, total);
        }
    };

    const auto threads = static_cast<std::size_t>(std::max(jobs, 1));
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < std::min(threads, total); ++t) {
        pool.emplace_back(work);
    }
    work();
}
