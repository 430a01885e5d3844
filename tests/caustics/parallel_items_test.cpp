// SPDX-License-Identifier: Apache-2.0
// for_each_item: every item worked once on any number of threads, progress
// that ends at the total, and a work item's exception thrown to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "caustics/parallel_items.h"

namespace {

TEST(ForEachItem, EveryItemOnceWithProgressToTheEnd) {
    for (const unsigned threads : {1u, 2u, 8u}) {
        for (const uint64_t count : {0ull, 1ull, 3ull, 1000ull}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items");
            std::vector<std::atomic<int>> worked(count);
            std::vector<uint64_t> reported;
            for_each_item(
                count, threads, [&](uint64_t i) { ++worked[i]; },
                [&](uint64_t done, uint64_t total) {
                    EXPECT_EQ(total, count);
                    reported.push_back(done);
                });
            for (uint64_t i = 0; i < count; ++i) {
                EXPECT_EQ(worked[i], 1) << "item " << i;
            }
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.back(), count);
            for (size_t k = 1; k < reported.size(); ++k) {
                EXPECT_LE(reported[k - 1], reported[k]);
            }
        }
    }
}

TEST(ForEachItem, AWorkItemsExceptionReachesTheCaller) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::atomic<uint64_t> started{0};
        const auto work = [&](uint64_t i) {
            ++started;
            if (i == 0) {
                throw std::runtime_error("item 0 failed");
            }
        };
        try {
            for_each_item(100000, threads, work);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "item 0 failed");
        }
        // The threads stop taking items once one has failed.
        EXPECT_LT(started.load(), 100000u);
        if (threads == 1) {
            EXPECT_EQ(started.load(), 1u);
        }
    }
}

TEST(ForEachItem, AProgressReportsExceptionReachesTheCaller) {
    // Thrown on the calling thread by a report on the timer, while the
    // workers still run.
    const auto slow = [](uint64_t) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    EXPECT_THROW(
        for_each_item(3, 2, slow, [](uint64_t, uint64_t) { throw std::length_error("progress"); }),
        std::length_error);
}

}  // namespace
