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

#include "host/host_records.h"
#include "shader/lanes.h"

// Red at 0, yellow at 0.2, green at 0.4, cyan at 0.6, blue at 0.8, magenta at 1.
// The zero weight of each piece is +0; the fourth value is 0.
//
//   piece           red     green   blue
//   t < 0.4         1 - s   s       0
//   0.4 <= t < 0.8  0       2 - s   s - 1
//   t >= 0.8        s - 2   0       3 - s
inline Color spectrum_weights(double t) {
    const Lanes s = both(2.5 * t);
    const Lanes one = both(1.0), two = both(2.0), three = both(3.0);
    const Lanes from_green = reached(both(0.4), both(t));
    const Lanes from_blue = reached(both(0.8), both(t));
    const Lanes green_to_blue = where_not(from_blue, from_green);

    // The pieces' formulas, paired by lane. s - 0 is s, bit for bit.
    const Lanes below_green = _mm_sub_pd(join(one, s), join(s, _mm_setzero_pd()));  // 1-s, s
    const Lanes red_high_green_mid = _mm_sub_pd(join(s, two), join(two, s));        // s-2, 2-s
    const Lanes blue_mid_blue_high = _mm_sub_pd(join(s, three), join(one, s));      // s-1, 3-s

    const Lanes red_green = either(where(join(from_blue, green_to_blue), red_high_green_mid),
                                   where_not(from_green, below_green));
    const Lanes blue_pair = where(join(green_to_blue, from_blue), blue_mid_blue_high);
    const double blue = low_of(either(blue_pair, high_in_both(blue_pair)));

    const __m128 red_green_float = _mm_cvtpd_ps(red_green);  // each lane rounded once
    return {_mm_cvtss_f32(red_green_float),
            _mm_cvtss_f32(_mm_shuffle_ps(red_green_float, red_green_float, 1)),
            static_cast<float>(blue), 0.0f};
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
inline float spectrum_boost(double t, float boost_yellow, float boost_cyan, float boost_magenta) {
    const double yellow = static_cast<double>(boost_yellow);
    const double cyan = static_cast<double>(boost_cyan);
    const double magenta = static_cast<double>(boost_magenta);
    const Lanes one = both(1.0), two = both(2.0), four = both(4.0);
    const Lanes from_02_04 = reached(lanes(0.2, 0.4), both(t));
    const Lanes from_06_08 = reached(lanes(0.6, 0.8), both(t));
    const Lanes from_10 = reached(both(1.0), both(t));
    // Exactly one of the five pieces' masks is set, or none from 1.0 upwards.
    const Lanes in_yellow_green = where_not(cross(from_02_04, from_06_08), from_02_04);
    const Lanes in_cyan_magenta = where_not(cross(from_06_08, from_10), from_06_08);

    const Lanes below_yellow = both((t * yellow) * 5.0 + 1.0);
    const Lanes five_t = both(5.0 * t);
    const Lanes yellow_to_cyan =  // (2 - 5t) x yellow + 1, (5t - 2) x cyan + 1
        _mm_add_pd(
            _mm_mul_pd(_mm_sub_pd(join(two, five_t), join(five_t, two)), lanes(yellow, cyan)), one);
    const Lanes cyan_to_magenta =  // (4 - 5t) x cyan + 1, (5t - 4) x magenta + 1
        _mm_add_pd(
            _mm_mul_pd(_mm_sub_pd(join(four, five_t), join(five_t, four)), lanes(cyan, magenta)),
            one);

    const Lanes upper =
        either(where(in_yellow_green, yellow_to_cyan), where(in_cyan_magenta, cyan_to_magenta));
    const Lanes factor =
        either(either(upper, high_in_both(upper)), where_not(from_02_04, below_yellow));
    return static_cast<float>(low_of(factor));
}
