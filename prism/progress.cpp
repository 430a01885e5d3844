// SPDX-License-Identifier: Apache-2.0
#include "prism/progress.h"

#include <cstdio>
#include <cstring>

namespace {

// Redraws a single status line on standard error, each draw starting with a carriage return to
// overwrite the last. Nothing is drawn until an enabled bar is this many seconds old, so a short
// run prints nothing.
constexpr double kQuietSeconds = 1.0;
constexpr int kBarWidth = 40;
// Wide enough to blank a whole bar line: with a phase of up to 8 characters that is 8 + 2 + 40 + 1
// + 5 = 56 columns.
constexpr int kLineWidth = kBarWidth + 20;

bool due(const ProgressBar& bar) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bar.start).count();
    return bar.enabled && elapsed >= kQuietSeconds;
}

}  // namespace

ProgressBar make_progress(bool enabled) {
    return {enabled, std::chrono::steady_clock::now(), false, -1, nullptr};
}

void update_progress(ProgressBar* bar, const char* phase, uint64_t done, uint64_t total) {
    if (!due(*bar) || total == 0) {
        return;
    }
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    const int percent = static_cast<int>(fraction * 100.0);
    // Phases are compared by address, so equal text at another address only costs a redraw.
    if (percent == bar->percent && bar->phase == phase) {
        return;
    }
    bar->percent = percent;
    bar->phase = phase;
    const int filled = static_cast<int>(fraction * kBarWidth);
    char line[kBarWidth + 1];
    for (int k = 0; k < kBarWidth; ++k) {
        line[k] = k < filled ? '#' : '.';
    }
    line[kBarWidth] = '\0';
    std::fprintf(stderr, "\r%-8s [%s] %3d%%", phase, line, percent);
    std::fflush(stderr);
    bar->shown = true;
}

void show_progress_step(ProgressBar* bar, const char* step) {
    if (!due(*bar)) {
        return;
    }
    bar->phase = step;
    // Equals no real percentage, so the next bar is drawn whatever its value.
    bar->percent = -1;
    std::fprintf(stderr, "\r%-*s", kLineWidth, step);
    std::fflush(stderr);
    bar->shown = true;
}

void finish_progress(ProgressBar* bar) {
    if (bar->shown) {
        std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
        std::fflush(stderr);
        bar->shown = false;
    }
}
