// A counter hands out the next value; finished results wait in a map keyed by
// their place until the results before them are taken.
#include "cli/sweep/sweep_pool.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "cli/sweep/core_pinning.h"

void RunSweepGroups(const std::vector<TSweepValue>& values, int jobs, std::size_t group,
                    const TSweepRunGroup& run, const TSweepTake& take,
                    const TSweepProgress& progress) {
    const std::size_t total = values.size();
    const std::size_t size = std::max<std::size_t>(group, 1);
    // Each fetch_add claims a separate block of places, so no value runs twice, and claiming never
    // waits for the lock.
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::map<std::size_t, TSweepResult> waiting;
    std::size_t nextTaken = 0;
    std::size_t done = 0;

    const auto threads = static_cast<std::size_t>(std::max(jobs, 1));
    const TCorePinning pinning(static_cast<int>(threads));
    const auto work = [&](int worker) {
        pinning.Pin(worker);
        for (;;) {
            // With 10 values in groups of 4, first comes out as 0, 4 and 8, the last block is cut
            // to 2 values, and 12 ends the loop.
            const std::size_t first = next.fetch_add(size);
            if (first >= total)
                return;
            const std::size_t n = std::min(size, total - first);
            std::vector<TSweepResult> results = run(std::span(values).subspan(first, n));
            // Taken only after run returns, so runs overlap while storing, take and progress stay
            // serialized.
            const std::lock_guard<std::mutex> guard(lock);
            for (std::size_t i = 0; i < n; ++i)
                waiting.emplace(first + i, std::move(results[i]));
            // The map is sorted, so its first key is the lowest place waiting. If 4 to 7 finish
            // before 0 to 3, they stay here until 0 to 3 arrive, and then all eight are taken.
            while (!waiting.empty() && waiting.begin()->first == nextTaken) {
                take(nextTaken, std::move(waiting.begin()->second));
                waiting.erase(waiting.begin());
                ++nextTaken;
            }
            for (std::size_t i = 0; i < n; ++i) {
                ++done;
                if (progress)
                    progress(done, total);
            }
        }
    };

    // Rounded up, so that no thread is started without a block to claim: 10 values in groups of 4
    // need at most 3.
    const std::size_t groups = (total + size - 1) / size;
    // Declared after the state that work refers to, so the threads are joined before that state is
    // destroyed.
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < std::min(threads, groups); ++t) {
        pool.emplace_back(work, static_cast<int>(t));
    }
    // The calling thread is worker 0, which is why the loop above starts at 1.
    work(0);
}

void RunSweep(const std::vector<TSweepValue>& values, int jobs, const TSweepRun& run,
              const TSweepTake& take, const TSweepProgress& progress) {
    RunSweepGroups(
        values, jobs, 1,
        [&](std::span<const TSweepValue> one) { return std::vector<TSweepResult>{run(one[0])}; },
        take, progress);
}
