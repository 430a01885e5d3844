// The colour ramp and the energy factor of the spectral split of a white
// photon, as pure functions of the spectrum position t.
//
// Every intermediate is a double; a value is rounded to float once, where it
// becomes a weight or the factor. The thresholds are the doubles nearest 0.2,
// 0.4, 0.6 and 0.8 (not the floats), and a t equal to one belongs to the piece
// above it. Each test is written `t >= threshold`, so a NaN t fails them all
// and lands in the lowest piece.
#pragma once

#include "host/host_records.h"

// Red at 0, yellow at 0.2, green at 0.4, cyan at 0.6, blue at 0.8, magenta at 1.
// The zero weight of each piece is +0; the fourth value is 0.
inline Color spectrum_weights(double t) {
    const double s = 2.5 * t;
    if (t >= 0.8) {
        return {static_cast<float>(s - 2.0), 0.0f, static_cast<float>(3.0 - s), 0.0f};
    }
    if (t >= 0.4) {
        return {0.0f, static_cast<float>(2.0 - s), static_cast<float>(s - 1.0), 0.0f};
    }
    return {static_cast<float>(1.0 - s), static_cast<float>(s), 0.0f, 0.0f};
}

// 1 at 0, 0.4 and 0.8; 1 + boost at the peak of each boost's range; 0 from 1.0
// upwards, so such a photon goes on with no energy. Not clamped.
inline float spectrum_boost(double t, float boost_yellow, float boost_cyan, float boost_magenta) {
    const double yellow = static_cast<double>(boost_yellow);
    const double cyan = static_cast<double>(boost_cyan);
    const double magenta = static_cast<double>(boost_magenta);
    if (t >= 1.0) {
        return 0.0f;
    }
    if (t >= 0.8) {
        return static_cast<float>((5.0 * t - 4.0) * magenta + 1.0);
    }
    if (t >= 0.6) {
        return static_cast<float>((4.0 - 5.0 * t) * cyan + 1.0);
    }
    if (t >= 0.4) {
        return static_cast<float>((5.0 * t - 2.0) * cyan + 1.0);
    }
    if (t >= 0.2) {
        return static_cast<float>((2.0 - 5.0 * t) * yellow + 1.0);
    }
    return static_cast<float>((t * yellow) * 5.0 + 1.0);
}
