// SPDX-License-Identifier: Apache-2.0
#include "prism/comparison_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "display/text.h"

namespace {

// In units of the text's scale: the room around a label and between initials,
// and the parts of the rows above (and, mirrored, below) the strips.
constexpr int kPad = 4;
constexpr int kGap = 3;
constexpr int kTickRows = 3;
constexpr int kLeaderRows = 4;
constexpr int kStripRows = 12;
// One half of the strips' block: a pad, the initials, their leaders, the
// ticks, a strip.
constexpr int kHalfBlock = kGap + kTextHeight + kLeaderRows + kTickRows + kStripRows;
// Over each scene: its label, padded.
constexpr int kLabelBand = kPad + kTextRows + kGap;

// The text at scale 2 at 960x540, and up with the picture to 4.
int text_scale(int width, int height) {
    return std::clamp(std::min(width / 480, height / 270), 1, 4);
}

TextBox text_at(const std::string& text, int left, int top, int scale, int rows) {
    return {text, {left, top, left + text_width(text, scale), top + rows * scale}};
}

// The left edges of boxes of `widths` (in order of their wanted left edges
// `wanted`), at least `gap` apart and from `lo` to `hi`, each as near its
// wanted place as the others let it: runs of boxes that would meet are set
// side by side around their mean place.
std::vector<double> packed(const std::vector<double>& wanted, const std::vector<double>& widths,
                           double gap, double lo, double hi) {
    struct Run {
        size_t first;
        size_t end;
        double left;
    };
    auto run_width = [&](size_t first, size_t end) {
        double w = 0.0;
        for (size_t k = first; k < end; ++k) {
            w += widths[k] + (k > first ? gap : 0.0);
        }
        return w;
    };
    auto place = [&](Run* run) {
        double sum = 0.0;
        double offset = 0.0;
        for (size_t k = run->first; k < run->end; ++k) {
            sum += wanted[k] - offset;
            offset += widths[k] + gap;
        }
        const double mean = sum / static_cast<double>(run->end - run->first);
        run->left = std::max(lo, std::min(mean, hi - run_width(run->first, run->end)));
    };
    std::vector<Run> runs;
    for (size_t k = 0; k < wanted.size(); ++k) {
        runs.push_back({k, k + 1, 0.0});
        place(&runs.back());
        while (runs.size() > 1) {
            Run& before = runs[runs.size() - 2];
            const Run& last = runs.back();
            if (before.left + run_width(before.first, before.end) + gap <= last.left) {
                break;
            }
            before.end = last.end;
            runs.pop_back();
            place(&runs.back());
        }
    }
    std::vector<double> lefts;
    for (const Run& run : runs) {
        double left = run.left;
        for (size_t k = run.first; k < run.end; ++k) {
            lefts.push_back(left);
            left += widths[k] + gap;
        }
    }
    return lefts;
}

}  // namespace

bool overlap(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

ComparisonLayout lay_out_comparison(int width, int height, const std::string& white_label,
                                    const std::string& reference_label) {
    const int s = text_scale(width, height);
    ComparisonLayout layout{};
    layout.width = width;
    layout.height = height;
    layout.text_scale = s;
    // Two panels of one height; the strips' block takes the row left over.
    // Below the least size the block runs off the bottom, clipped.
    const int block = 1 + 2 * kHalfBlock * s;
    const int panel = std::max(kLabelBand * s + 1, (height - block) / 2);
    const std::string names[2] = {white_label, reference_label};
    for (int k = 0; k < 2; ++k) {
        const int top = k * panel;
        layout.labels[k] = text_at(names[k], kPad * s, top + kPad * s, s, kTextRows);
        layout.scenes[k] = {0, top + kLabelBand * s, width, top + panel};
    }
    layout.dividers[0] = panel;
    layout.dividers[1] = 2 * panel;
    // The strips begin right of the longer label and share its rows.
    const int label_width = std::max(text_width(white_label, s), text_width(reference_label, s));
    const int strip_left = 2 * kPad * s + label_width;
    const int upper = 2 * panel + 1 + (kHalfBlock - kStripRows) * s;
    for (int k = 0; k < 2; ++k) {
        const int top = upper + k * kStripRows * s;
        layout.strips[k] = {strip_left, top, width - kPad * s, top + kStripRows * s};
        layout.strip_labels[k] =
            text_at(names[k], kPad * s, top + (kStripRows - kTextRows) * s / 2, s, kTextRows);
    }
    return layout;
}

double screen_peak(const std::vector<double>& screen) {
    double peak = 0.0;
    for (double e : screen) {
        peak = std::max(peak, e);
    }
    return peak;
}

ScreenSpan shown_span(const RunResult& run) {
    const std::vector<double>& a = run.white.screen;
    const std::vector<double>& b = run.reference->beam.screen;
    const double peak = std::max(screen_peak(a), screen_peak(b));
    const size_t bins = a.size() / 3;
    size_t first = bins;
    size_t last = 0;
    for (size_t k = 0; k < bins; ++k) {
        for (int c = 0; c < 3; ++c) {
            if (a[k * 3 + c] > 1e-3 * peak || b[k * 3 + c] > 1e-3 * peak) {
                first = std::min(first, k);
                last = std::max(last, k);
            }
        }
    }
    if (first > last) {
        return {0.0, 1.0};
    }
    const double margin = 0.08 * static_cast<double>(last + 1 - first);
    return {std::max(0.0, (static_cast<double>(first) - margin) / static_cast<double>(bins)),
            std::min(1.0, (static_cast<double>(last + 1) + margin) / static_cast<double>(bins))};
}

std::vector<HueMark> lay_out_hue_marks(const ComparisonLayout& layout, ScreenSpan span,
                                       const BeamComparison& comparison) {
    const int s = layout.text_scale;
    std::vector<HueMark> marks;
    for (int strip = 0; strip < 2; ++strip) {
        const PixelBox& box = layout.strips[strip];
        std::vector<HueMark> these;
        for (const HueComparison& hue : comparison.hues) {
            const double along = strip == 0 ? hue.irisfan_along : hue.reference_along;
            if (!std::isfinite(along) || along < span.lo || along > span.hi) {
                continue;
            }
            // Centred on the column that shows the place.
            const double centre = box.left + (along - span.lo) / (span.hi - span.lo) *
                                                 static_cast<double>(box.right - box.left);
            const int tick_left = std::clamp(static_cast<int>(std::lround(centre - s / 2.0)),
                                             box.left, box.right - s);
            HueMark mark{};
            mark.strip = strip;
            mark.tick =
                strip == 0
                    ? PixelBox{tick_left, box.top - kTickRows * s, tick_left + s, box.top}
                    : PixelBox{tick_left, box.bottom, tick_left + s, box.bottom + kTickRows * s};
            mark.initial.text = std::string(1, static_cast<char>(std::toupper(hue.name[0])));
            these.push_back(mark);
        }
        // Packed from left to right, whichever way the screen runs.
        std::sort(these.begin(), these.end(),
                  [](const HueMark& a, const HueMark& b) { return a.tick.left < b.tick.left; });
        std::vector<double> wanted;
        std::vector<double> widths;
        for (const HueMark& mark : these) {
            const double w = text_width(mark.initial.text, s);
            wanted.push_back(mark.tick.left + s / 2.0 - w / 2.0);
            widths.push_back(w);
        }
        const std::vector<double> lefts =
            packed(wanted, widths, kGap * s, box.left, static_cast<double>(box.right));
        const int top = strip == 0 ? box.top - (kTickRows + kLeaderRows + kTextHeight) * s
                                   : box.bottom + (kTickRows + kLeaderRows) * s;
        for (size_t k = 0; k < these.size(); ++k) {
            const int left = static_cast<int>(std::lround(lefts[k]));
            these[k].initial.box = {left, top, left + static_cast<int>(widths[k]),
                                    top + kTextHeight * s};
            marks.push_back(these[k]);
        }
    }
    return marks;
}
