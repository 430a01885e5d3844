// SPDX-License-Identifier: Apache-2.0
// A progress bar on standard error, for a run long enough to need one: the
// tracing, then the drawing, then the steps that cannot be measured.
#pragma once

#include <chrono>
#include <cstdint>

struct ProgressBar {
    bool enabled;  // standard error is a terminal and the run is not quiet
    std::chrono::steady_clock::time_point start;
    bool shown;
    int percent;        // as last drawn
    const char* phase;  // as last drawn
};

ProgressBar make_progress(bool enabled);

// Draws the bar of `phase` once the run has taken about a second.
void update_progress(ProgressBar* bar, const char* phase, uint64_t done, uint64_t total);

// Names a step whose progress cannot be measured, once the run has taken about
// a second.
void show_progress_step(ProgressBar* bar, const char* step);

// Clears the bar's line, if it was drawn.
void finish_progress(ProgressBar* bar);
