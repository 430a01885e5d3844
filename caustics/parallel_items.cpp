// SPDX-License-Identifier: Apache-2.0
#include "caustics/parallel_items.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::chrono::milliseconds kProgressInterval{50};

}  // namespace

// The calling thread is one of the workers: it reports progress between its
// own items, and then joins the others, so that no thread ever waits on a
// timer and a pass on one thread starts none.
void for_each_item(uint64_t count, unsigned threads, const std::function<void(uint64_t)>& work,
                   const ItemProgress& progress) {
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> done{0};
    std::mutex mutex;
    std::exception_ptr failure;  // the first, guarded by mutex
    const auto stop_with = [&](std::exception_ptr error) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failure) {
            failure = error;
        }
        next = count;  // no further item is handed out
    };
    const auto work_items = [&](bool report) {
        auto last_report = std::chrono::steady_clock::now();
        for (uint64_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                stop_with(std::current_exception());
                return;
            }
            done.fetch_add(1, std::memory_order_relaxed);
            if (report && std::chrono::steady_clock::now() - last_report >= kProgressInterval) {
                last_report = std::chrono::steady_clock::now();
                try {
                    progress(done.load(std::memory_order_relaxed), count);
                } catch (...) {
                    stop_with(std::current_exception());
                    return;
                }
            }
        }
    };

    const unsigned workers =
        static_cast<unsigned>(std::clamp<uint64_t>(count, 1, std::max(1u, threads)));
    std::vector<std::thread> pool;
    pool.reserve(workers - 1);
    for (unsigned k = 1; k < workers; ++k) {
        try {
            pool.emplace_back(work_items, false);
        } catch (...) {
            // No thread to be had: the ones started finish what they hold.
            stop_with(std::current_exception());
            break;
        }
    }
    work_items(static_cast<bool>(progress));
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (progress) {
        progress(done.load(std::memory_order_relaxed), count);
    }
}
