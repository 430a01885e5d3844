// SPDX-License-Identifier: Apache-2.0
// Where each part of a comparison picture goes: the white beam's picture over
// the reference's, each under a band for its label, and below them the two
// screens side by side, each labelled, with a tick and the initial of each
// pure hue where that beam sends it. The whole is the size asked for, and the
// text grows with it; nothing written overlaps anything else.
#pragma once

#include <string>
#include <vector>

#include "prism/beam_comparison.h"
#include "prism/run_scene.h"

// The least comparison picture: its two scenes still show the prism and the
// fan, and the longest glass's labels leave the strips room for their ticks.
constexpr int kLeastComparisonWidth = 320;
constexpr int kLeastComparisonHeight = 240;

// Pixels from (left, top) to just before (right, bottom).
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;
};

bool overlap(const PixelBox& a, const PixelBox& b);

struct TextBox {
    std::string text;
    PixelBox box;  // the text's top left corner is the box's
};

// The white beam's parts are [0], the reference's [1].
struct ComparisonLayout {
    int width;
    int height;
    int text_scale;
    PixelBox scenes[2];  // each beam's picture, of one size
    int dividers[2];     // the rows of the lines over the reference's panel and the strips
    TextBox labels[2];   // over each scene
    PixelBox strips[2];  // each beam's screen, the upper the white beam's
    TextBox strip_labels[2];
};

ComparisonLayout lay_out_comparison(int width, int height, const std::string& white_label,
                                    const std::string& reference_label);

// The part of the screen that the strips show across their width: where
// either beam landed more than a trace, with a margin. From 0 to 1 along it.
struct ScreenSpan {
    double lo;
    double hi;
};

ScreenSpan shown_span(const RunResult& run);

// The most energy a pixel of the screen got.
double screen_peak(const std::vector<double>& screen);

// A pure hue marked on a strip: a tick at the strip's edge, pointing at the
// place, and the hue's initial beyond it, moved aside where initials would
// meet, with a leader from the tick to it.
struct HueMark {
    int strip;      // 0: over the white beam's strip; 1: under the reference's
    PixelBox tick;  // touching the strip
    TextBox initial;
};

// The marks of each hue that lands in the span, the white beam's first.
std::vector<HueMark> lay_out_hue_marks(const ComparisonLayout& layout, ScreenSpan span,
                                       const BeamComparison& comparison);
