// SPDX-License-Identifier: Apache-2.0
// A progress bar on standard error, for a run long enough to need one.
#pragma once

#include <chrono>
#include <cstdint>

struct ProgressBar {
    bool enabled;  // standard error is a terminal and the run is not quiet
    std::chrono::steady_clock::time_point start;
    bool shown;
    int percent;  // as last drawn
};

ProgressBar make_progress(bool enabled);

// Draws the bar once the run has taken about a second.
void update_progress(ProgressBar* bar, uint64_t done, uint64_t total);

// Clears the bar's line, if it was drawn.
void finish_progress(ProgressBar* bar);
