// SPDX-License-Identifier: Apache-2.0
#include "prism/progress.h"

#include <cstdio>

namespace {

constexpr double kQuietSeconds = 1.0;
constexpr int kBarWidth = 40;

}  // namespace

ProgressBar make_progress(bool enabled) {
    return {enabled, std::chrono::steady_clock::now(), false, -1};
}

void update_progress(ProgressBar* bar, uint64_t done, uint64_t total) {
    if (!bar->enabled) {
        return;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bar->start).count();
    if (elapsed < kQuietSeconds || total == 0) {
        return;
    }
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    const int percent = static_cast<int>(fraction * 100.0);
    if (percent == bar->percent) {
        return;
    }
    bar->percent = percent;
    const int filled = static_cast<int>(fraction * kBarWidth);
    char line[kBarWidth + 1];
    for (int k = 0; k < kBarWidth; ++k) {
        line[k] = k < filled ? '#' : '.';
    }
    line[kBarWidth] = '\0';
    std::fprintf(stderr, "\rtracing [%s] %3d%%", line, percent);
    std::fflush(stderr);
    bar->shown = true;
}

void finish_progress(ProgressBar* bar) {
    if (bar->shown) {
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 20, "");
        std::fflush(stderr);
        bar->shown = false;
    }
}
