// SPDX-License-Identifier: Apache-2.0
// A progress bar on standard error, for a run long enough to need one: the
// tracing, then the drawing, then the steps that cannot be measured. Each
// line fits the terminal's width, asked afresh at each draw, so that a narrow
// or narrowed terminal gets one line redrawn, not a line that wraps.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

struct ProgressBar {
    bool enabled;  // standard error is a terminal and the run is not quiet
    // The terminal's width in columns, 0 when unknown.
    int (*terminal_columns)();
    std::chrono::steady_clock::time_point start;
    int drawn;          // characters on the line as last drawn, 0: none
    int percent;        // as last drawn
    const char* phase;  // as last drawn
};

ProgressBar make_progress(bool enabled, int (*terminal_columns)());

// Draws the bar of `phase` once the run has taken about a second.
void update_progress(ProgressBar* bar, const char* phase, uint64_t done, uint64_t total);

// Names a step whose progress cannot be measured, once the run has taken about
// a second.
void show_progress_step(ProgressBar* bar, const char* step);

// Clears the bar's line, if it was drawn.
void finish_progress(ProgressBar* bar);

// The line for `phase` at `fraction` (0 to 1) done, and for a step alone:
// `phase [#####.....]  42%` in a terminal of `columns` (0: unknown, taken
// as 80), at most columns - 1 characters, since a character in the last
// column makes some terminals wrap at once. Where the bar does not fit it
// goes, then the phase's name is cut.
std::string progress_line(const char* phase, double fraction, int columns);
std::string progress_step_line(const char* step, int columns);
