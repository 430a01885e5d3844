// SPDX-License-Identifier: Apache-2.0
// The white beam's photons at the ramp's pure hues: those whose spectrum
// position lies in a narrow band around a hue's t (glass/ramp_hues.h).
#pragma once

#include <cstdint>

#include "glass/ramp_hues.h"

// Narrow, so that the mean deviation over a band is the deviation at its hue:
// the deviation is close to linear in t across it. At red and magenta, the
// ends of the ramp, the band lies on one side of t and its mean is the
// deviation at half the half-width in: under a tenth of an arcminute for
// crown glass, half an arcminute for dense flint. A run of a million
// photons puts a thousand in a band, two thousand away from the ends.
constexpr double kHueBandHalfWidth = 0.001;

struct HueBandTotals {
    uint64_t photons[kRampHueCount];     // that came out of the glass without total reflection
    double deviation[kRampHueCount];     // sum, radians
    uint64_t landed[kRampHueCount];      // of those, on the screen
    double screen_along[kRampHueCount];  // sum over the landed ones
};

// The hue whose band holds t; -1 for none.
int hue_band_of(double t);

void add_to_hue_band(HueBandTotals* totals, double t, double deviation, bool landed,
                     double screen_along);
void merge_hue_bands(HueBandTotals* into, const HueBandTotals& from);
