// SPDX-License-Identifier: Apache-2.0
// How far apart two renders' caustics look: the mean CIEDE2000 difference
// over the pixels where either has caustic light.
#pragma once

#include <cstdint>
#include <vector>

#include "glass/white_balance.h"

// A pixel has caustic light when its luminance, at the comparison's exposure,
// is above this share of the bright end's: L* above 9, a dim but visible
// glow.
constexpr double kCausticLightShare = 0.01;

struct CausticDifference {
    double mean_delta_e00;  // NaN when no pixel has caustic light
    uint64_t pixels;        // the pixels it is the mean over
};

// Over two renders' caustic radiance per pixel, of one size: both at one
// exposure, the one that puts the bright end (caustics/srgb_picture.h) of
// their lit pixels taken together at the white of L*a*b* (L* 100), so that
// a caustic brighter or dimmer than the other shows as a difference too.
// Taken as the radiance is, channels below 0 (light of one wavelength
// outside the sRGB gamut) and all.
CausticDifference caustic_difference(const std::vector<Rgb>& first, const std::vector<Rgb>& second);

// How far apart two renders that agree would still be, from their noise:
// each render against itself at another seed (the `again` renders), the two
// figures taken together as two renders' noise adds up, by their root mean
// square. A comparison near this figure is of renders that agree.
struct CausticNoise {
    CausticDifference first;   // the first render against itself again
    CausticDifference second;  // the second against itself again
    double mean_delta_e00;     // NaN when either has no caustic light
};

CausticNoise caustic_noise(const std::vector<Rgb>& first, const std::vector<Rgb>& first_again,
                           const std::vector<Rgb>& second, const std::vector<Rgb>& second_again);
