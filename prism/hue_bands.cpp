// SPDX-License-Identifier: Apache-2.0
#include "prism/hue_bands.h"

#include <cmath>

// Both edges of a band count as inside, and the lowest index wins if bands meet. A NaN fails each
// comparison and gives -1.
int hue_band_of(double t) {
    for (int h = 0; h < kRampHueCount; ++h) {
        if (std::fabs(t - kRampHues[h].t) <= kHueBandHalfWidth) {
            return h;
        }
    }
    return -1;
}

void add_to_hue_band(HueBandTotals* totals, double t, double deviation, bool landed,
                     double screen_along) {
    const int h = hue_band_of(t);
    if (h < 0) {
        return;
    }
    ++totals->photons[h];
    totals->deviation[h] += deviation;
    // Landed and screen_along grow together, so their quotient is a mean over landed photons
    // alone.
    if (landed) {
        ++totals->landed[h];
        totals->screen_along[h] += screen_along;
    }
}

// The totals are sums, not means, so partial totals combine by plain addition.
void merge_hue_bands(HueBandTotals* into, const HueBandTotals& from) {
    for (int h = 0; h < kRampHueCount; ++h) {
        into->photons[h] += from.photons[h];
        into->deviation[h] += from.deviation[h];
        into->landed[h] += from.landed[h];
        into->screen_along[h] += from.screen_along[h];
    }
}
