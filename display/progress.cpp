// SPDX-License-Identifier: Apache-2.0
#include "display/progress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps a single line on standard error current by returning to its start and writing over it.
// Both update_progress and show_progress_step first ask due, so a short run prints nothing; then
// they build a line for the present width and pass it to draw. The bar remembers the length last
// drawn, which draw and finish_progress need to blank old characters, so finish_progress belongs
// after the last draw.
constexpr double kQuietSeconds = 1.0;
constexpr int kAssumedColumns = 80;
constexpr int kBarWidth = 40;
// A narrower bar says too little to be worth its room.
constexpr int kLeastBarWidth = 10;
// Phases' names padded to this, so that short names' bars line up.
constexpr int kPhaseWidth = 8;

bool due(const ProgressBar& bar) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bar.start).count();
    return bar.enabled && elapsed >= kQuietSeconds;
}

// The characters a line may take.
int room_in(int columns) {
    return std::max(0, (columns > 0 ? columns : kAssumedColumns) - 1);
}

// `text` cut to `room` characters.
std::string cut(std::string text, int room) {
    if (static_cast<int>(text.size()) > room) {
        text.resize(static_cast<size_t>(room));
    }
    return text;
}

int columns_now(const ProgressBar& bar) {
    return bar.terminal_columns != nullptr ? bar.terminal_columns() : 0;
}

// Puts `line` over the one drawn before, blanking what it leaves of that
// within the line's room.
void draw(ProgressBar* bar, const std::string& line, int columns) {
    const int length = static_cast<int>(line.size());
    // After 60 characters, a line of 20 needs 40 blanks; if the terminal has shrunk to 31 columns,
    // only 10, since more would wrap.
    const int left_over = std::max(0, std::min(bar->drawn, room_in(columns)) - length);
    std::fprintf(stderr, "\r%s%*s", line.c_str(), left_over, "");
    std::fflush(stderr);
    bar->drawn = length;
}

}  // namespace

std::string progress_line(const char* phase, double fraction, int columns) {
    const int room = room_in(columns);
    char percent[16];
    // Rounded down, so 99.9% done still shows 99%.
    std::snprintf(percent, sizeof percent, "%d%%", static_cast<int>(fraction * 100.0));
    // Right-aligned in " 100%".
    const std::string tail = std::string(5 - std::strlen(percent), ' ') + percent;
    const int tail_length = static_cast<int>(tail.size());
    std::string name = phase;
    if (static_cast<int>(name.size()) < kPhaseWidth) {
        name.resize(kPhaseWidth, ' ');
    }
    // " [" and "]" around the bar.
    const int bar_width =
        std::min(kBarWidth, room - static_cast<int>(name.size()) - tail_length - 3);
    if (bar_width >= kLeastBarWidth) {
        const int filled = static_cast<int>(fraction * bar_width);
        return name + " [" + std::string(static_cast<size_t>(filled), '#') +
               std::string(static_cast<size_t>(bar_width - filled), '.') + "]" + tail;
    }
    // Without the bar the name's padding goes first, then the name's end.
    name.erase(name.find_last_not_of(' ') + 1);
    const int name_room = room - tail_length;
    if (name_room > 0) {
        return cut(name, name_room) + tail;
    }
    // Reached with a room of 5 or less: the percentage stands alone, or nothing if even that is
    // too long.
    return static_cast<int>(std::strlen(percent)) <= room ? percent : "";
}

std::string progress_step_line(const char* step, int columns) {
    return cut(step, room_in(columns));
}

ProgressBar make_progress(bool enabled, int (*terminal_columns)()) {
    return {enabled, terminal_columns, std::chrono::steady_clock::now(), 0, -1, nullptr};
}

void update_progress(ProgressBar* bar, const char* phase, uint64_t done, uint64_t total) {
    // A total of 0 has no fraction, and would divide by zero below.
    if (!due(*bar) || total == 0) {
        return;
    }
    const double fraction = static_cast<double>(done) / static_cast<double>(total);
    const int percent = static_cast<int>(fraction * 100.0);
    // Redraws only when the whole percent or the phase changes. The phase is compared by address,
    // so equal text stored elsewhere counts as a change.
    if (percent == bar->percent && bar->phase == phase) {
        return;
    }
    bar->percent = percent;
    bar->phase = phase;
    const int columns = columns_now(*bar);
    draw(bar, progress_line(phase, fraction, columns), columns);
}

void show_progress_step(ProgressBar* bar, const char* step) {
    if (!due(*bar)) {
        return;
    }
    bar->phase = step;
    // Matches no real percentage, so the next update_progress draws again.
    bar->percent = -1;
    const int columns = columns_now(*bar);
    draw(bar, progress_step_line(step, columns), columns);
}

void finish_progress(ProgressBar* bar) {
    if (bar->drawn > 0) {
        std::fprintf(stderr, "\r%*s\r", std::min(bar->drawn, room_in(columns_now(*bar))), "");
        std::fflush(stderr);
        // Makes a second call do nothing.
        bar->drawn = 0;
    }
}
