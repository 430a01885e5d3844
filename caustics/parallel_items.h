// SPDX-License-Identifier: Apache-2.0
// Work spread over threads item by item: rows of a picture, runs of gather
// points. Each item is worked once, by whichever thread takes it, so what
// each item writes to its own place is the same on any number of threads.
#pragma once

#include <cstdint>
#include <functional>

// Called on the calling thread with the items done so far and the total.
using ItemProgress = std::function<void(uint64_t done, uint64_t total)>;

// Runs work(i) for every i from 0 to count - 1 on `threads` threads, the
// calling one among them, each taking the next item in turn, and returns as
// soon as the last one is done. Between its items the calling thread reports
// progress (when given) every few hundredths of a second, and once more at
// the end. When a work item or a report throws, no further item is started,
// and the first exception is thrown again here once every thread has
// stopped.
void for_each_item(uint64_t count, unsigned threads, const std::function<void(uint64_t)>& work,
                   const ItemProgress& progress = {});
