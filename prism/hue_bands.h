// The white beam's photons at the ramp's pure hues: those whose spectrum
// position lies in a narrow band around a hue's t (glass/ramp_hues.h).
#pragma once

#include <cstdint>

#include "glass/ramp_hues.h"

// Narrow enough that the mean deviation over a band is the deviation at its
// hue (to about 0.01 arcminute for red, whose band lies on one side of t = 0),
// wide enough for a few thousand photons in a run of a million.
constexpr double kHueBandHalfWidth = 0.002;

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
