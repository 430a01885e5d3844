// SPDX-License-Identifier: Apache-2.0
#include "caustics/parallel_items.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Worker threads draw item numbers from one shared atomic counter, while the calling thread polls
// a count of running workers, reports progress and finally joins them.
void for_each_item(uint64_t count, unsigned threads, const std::function<void(uint64_t)>& work,
                   const ItemProgress& progress) {
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> done{0};
    std::atomic<unsigned> running{0};
    // Never 0 workers, even for 0 items, and no more than there are items: 3 items on 8 threads
    // start 3.
    const unsigned workers =
        static_cast<unsigned>(std::clamp<uint64_t>(count, 1, std::max(1u, threads)));
    std::vector<std::thread> pool;
    // Set before any thread starts, so that the polling loop cannot read 0 while workers are still
    // being launched.
    running = workers;
    for (unsigned k = 0; k < workers; ++k) {
        pool.emplace_back([&] {
            for (uint64_t i = next++; i < count; i = next++) {
                work(i);
                done.fetch_add(1, std::memory_order_relaxed);
            }
            running.fetch_sub(1, std::memory_order_release);
        });
    }
    while (running.load(std::memory_order_acquire) > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress) {
            progress(done.load(std::memory_order_relaxed), count);
        }
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
}
