// SPDX-License-Identifier: Apache-2.0
// The boosts that keep white light white, and the mean colour any boosts give.
//
// Over spectrum positions t drawn uniformly from [0, 1), the mean of weight x
// factor per channel is, integrating the ramp and the factor piece by piece:
//   R = 0.25 + by/10 + bm/30
//   G = 0.40 + by/10 + bc/10
//   B = 0.35 + bc/10 + bm/15
// Setting all three to K and solving gives
//   bm = 10K - 2,  bc = bm/3 - 1.5,  by = 10K - 2.5 - bm/3.
#pragma once

#include "glass/rgb.h"

struct Boosts {
    double yellow;
    double cyan;
    double magenta;
};

// Below this boost the factor turns negative in the boost's range, and the
// energy of the photons there with it. Above the greatest, a boost's photons
// would carry a hundred times the energy they came with, and more.
constexpr double kLeastBoost = -1.0;
constexpr double kGreatestBoost = 100.0;

// Below this K, boost_cyan falls under -1 and the factor turns negative around
// cyan: such photons would carry negative energy.
constexpr double kLeastWhite = 0.35;
// Above this K, boost_magenta (10K - 2, the largest of the three) passes
// kGreatestBoost: 10.2.
constexpr double kGreatestWhite = (kGreatestBoost + 2.0) / 10.0;

// The boosts whose mean outgoing energy is K times the incoming in every channel.
Boosts boosts_for_white(double k);

// The mean outgoing energy, per channel, of a white photon of energy 1.
Rgb mean_colour(const Boosts& boosts);
