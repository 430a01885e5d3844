// SPDX-License-Identifier: Apache-2.0
// The spectrum position of an already coloured photon: a rough inverse of
// spectrum_weights, exact at the pure hues (multiples of 0.2).
#pragma once

#include "plugin/always_inline.h"

#include "irisfan/host_records.h"

namespace estimate_constants {
// All four are the floats nearest the decimals; the products and sums below
// are formed in double from these floats and rounded once.
constexpr float kStartingMaximum = -1e36f;  // 0xFB4097CE
constexpr float kSlope = 0.2f;              // 0x3E4CCCCD
constexpr float kGreenBase = 0.4f;          // 0x3ECCCCCD
constexpr float kBlueBase = 0.8f;           // 0x3F4CCCCD
}  // namespace estimate_constants

// A colour with no dominant channel (every channel at or below the starting
// maximum, or a NaN red with green and blue at or below it) has no formula;
// it gets position 0, the red end, so the index stays finite and defined.
constexpr float kPositionWithoutDominantChannel = 0.0f;

IRISFAN_ALWAYS_INLINE float estimate_position(const Color& energy) {
    using namespace estimate_constants;
    enum { none, red, green, blue } dominant = none;
    float maximum = kStartingMaximum;
    // A channel takes over only when strictly greater, so a tie keeps the
    // earlier one. A NaN red never takes over (`>` is false for NaN); a NaN
    // green or blue does (`<=` is false for NaN too).
    if (energy.r > maximum) {
        dominant = red;
        maximum = energy.r;
    }
    if (!(energy.g <= maximum)) {
        dominant = green;
        maximum = energy.g;
    }
    if (!(energy.b <= maximum)) {
        dominant = blue;
        maximum = energy.b;
    }

    // No guard on the division: a zero maximum gives IEEE infinities or NaNs,
    // which pass on into the index.
    const double max = static_cast<double>(maximum);
    const double r = static_cast<double>(static_cast<float>(static_cast<double>(energy.r) / max));
    const double g = static_cast<double>(static_cast<float>(static_cast<double>(energy.g) / max));
    const double b = static_cast<double>(static_cast<float>(static_cast<double>(energy.b) / max));
    const double slope = static_cast<double>(kSlope);

    switch (dominant) {
        case red:
            return static_cast<float>(slope * g);
        case green:
            // The larger of red and blue counts; blue on a tie or a NaN.
            return r > b ? static_cast<float>(static_cast<double>(kGreenBase) - slope * r)
                         : static_cast<float>(static_cast<double>(kGreenBase) + slope * b);
        case blue:
            // The larger of green and red counts; red on a tie or a NaN.
            return g > r ? static_cast<float>(static_cast<double>(kBlueBase) - slope * g)
                         : static_cast<float>(static_cast<double>(kBlueBase) + slope * r);
        case none:
            break;
    }
    return kPositionWithoutDominantChannel;
}
