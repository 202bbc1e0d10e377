// A counter hands out the next value; finished results wait in a map keyed by
// their place until the results before them are taken.
#include "cli/sweep_pool.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

// Up to jobs threads, the calling one among them, draw places from one counter and run their
// values outside the lock. Storing, taking and reporting happen under it, so take and progress are
// never entered by two threads at once, and a slow take holds up the other workers.
void RunSweep(const std::vector<TSweepValue>& values, int jobs, const TSweepRun& run,
              const TSweepTake& take, const TSweepProgress& progress) {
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
            // If place 2 finishes first it waits; 0 then goes out alone, and 1 releases both
            // itself and 2.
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
    // Counts from 1 because the caller works too: 8 jobs over 3 values start two threads.
    for (std::size_t t = 1; t < std::min(threads, total); ++t) {
        pool.emplace_back(work);
    }
    work();
}
