// SPDX-License-Identifier: Apache-2.0
// The colour ramp and the energy factor of the spectral split of a white
// photon, as pure functions of the spectrum position t.
//
// Every intermediate is a double; a value is rounded to float once, where it
// becomes a weight or the factor. The thresholds are the doubles nearest 0.2,
// 0.4, 0.6 and 0.8 (not the floats), and a t equal to one belongs to the piece
// above it. Each test is `t >= threshold`, so a NaN t fails them all and lands
// in the lowest piece.
//
// No branch depends on t, since a random t picks a piece that no predictor can
// guess. Every piece's formula is evaluated, two at a time in the two lanes of
// a register, each with its own operations in its own order; masks from the
// threshold tests then keep the piece that t lies in (lanes.h).
#pragma once

#include "plugin/always_inline.h"

#include "irisfan/host_records.h"
#include "plugin/lanes.h"

// Red at 0, yellow at 0.2, green at 0.4, cyan at 0.6, blue at 0.8, magenta at 1.
// The zero weight of each piece is +0; the fourth value is 0.
//
//   piece           red     green   blue
//   t < 0.4         1 - s   s       0
//   0.4 <= t < 0.8  0       2 - s   s - 1
//   t >= 0.8        s - 2   0       3 - s
inline Color spectrum_weights(double t) {
    const Lanes s = both(2.5 * t);
    const double never = __builtin_nan("");  // a threshold no t reaches
    const Lanes from_04_08 = reached(lanes(0.4, 0.8), both(t));
    const Lanes from_08_never = reached(lanes(0.8, never), both(t));
    // All ones in the low lane; t >= 0.4 in the high one.
    const Lanes always_from_04 = either(reached(lanes(never, 0.4), both(t)), all_low());

    // The pieces' formulas, two to a register.
    const Lanes falling = _mm_sub_pd(lanes(1.0, 2.0), s);  // 1 - s (red), 2 - s (green)
    const Lanes rising = _mm_sub_pd(s, lanes(2.0, 1.0));   // s - 2 (red), s - 1 (blue)
    const Lanes from_three = _mm_sub_pd(both(3.0), s);     // 3 - s (blue, high lane)

    // Red below 0.4 and green from 0.4 to 0.8, red from 0.8, green below 0.4.
    const Lanes red_green = either(
        either(where_not(from_04_08, where(always_from_04, falling)), where(from_08_never, rising)),
        where_not(always_from_04, s));
    // Blue in the high lane: from 0.4 to 0.8, and from 0.8.
    const Lanes blue =
        either(where(where_not(from_04_08, always_from_04), rising), where(from_04_08, from_three));

    // Red and green rounded at once, each lane as its own, and stored as one
    // pair, so that split_energy reads them back as the pair they were written.
    Color weights;
    _mm_storel_pi(reinterpret_cast<__m64*>(&weights.r), _mm_cvtpd_ps(red_green));
    weights.b = static_cast<float>(low_of(high_in_both(blue)));
    weights.a = 0.0f;
    return weights;
}

// 1 at 0, 0.4 and 0.8; 1 + boost at the peak of each boost's range; 0 from 1.0
// upwards, so such a photon goes on with no energy. Not clamped.
//
//   piece           factor
//   t < 0.2         (t x yellow) x 5 + 1
//   0.2 <= t < 0.4  (2 - 5t) x yellow + 1
//   0.4 <= t < 0.6  (5t - 2) x cyan + 1
//   0.6 <= t < 0.8  (4 - 5t) x cyan + 1
//   0.8 <= t < 1.0  (5t - 4) x magenta + 1
//   t >= 1.0        0
IRISFAN_ALWAYS_INLINE float spectrum_boost(double t, float boost_yellow, float boost_cyan,
                                           float boost_magenta) {
    const double yellow = static_cast<double>(boost_yellow);
    const double cyan = static_cast<double>(boost_cyan);
    const double magenta = static_cast<double>(boost_magenta);
    // Which pieces t lies in, one mask a piece: (t < 0.2) is where t does
    // not reach 0.2; the others pair up by lane.
    const Lanes from_02_06 = reached(lanes(0.2, 0.6), both(t));
    const Lanes from_04_08 = reached(lanes(0.4, 0.8), both(t));
    const Lanes from_06_10 = reached(lanes(0.6, 1.0), both(t));
    const Lanes in_yellow_or_cyan = where_not(from_04_08, from_02_06);  // [0.2, 0.4), [0.6, 0.8)
    const Lanes in_green_or_blue = where_not(from_06_10, from_04_08);   // [0.4, 0.6), [0.8, 1.0)

    // The pieces' formulas, two to a register: the differences with 5t first,
    // then the products with the boosts, then the sums.
    const Lanes five_t = both(5.0 * t);
    const Lanes falling = _mm_sub_pd(lanes(2.0, 4.0), five_t);  // 2 - 5t, 4 - 5t
    const Lanes rising = _mm_sub_pd(five_t, lanes(2.0, 4.0));   // 5t - 2, 5t - 4
    const Lanes one = both(1.0);
    const Lanes yellow_to_green_cyan_to_blue =
        _mm_add_pd(_mm_mul_pd(falling, lanes(yellow, cyan)), one);
    const Lanes green_to_cyan_blue_to_magenta =
        _mm_add_pd(_mm_mul_pd(rising, lanes(cyan, magenta)), one);
    const Lanes below_yellow = lanes((t * yellow) * 5.0 + 1.0, 0.0);

    const Lanes kept = either(where(in_yellow_or_cyan, yellow_to_green_cyan_to_blue),
                              where(in_green_or_blue, green_to_cyan_blue_to_magenta));
    const Lanes factor =
        either(either(kept, high_in_both(kept)), where_not(from_02_06, below_yellow));
    return static_cast<float>(low_of(factor));
}
