// The colour ramp and the energy factor of the spectral split of a white
// photon, as pure functions of the spectrum position t.
//
// Every intermediate is a double; a value is rounded to float once, where it
// becomes a weight or the factor. The thresholds are the doubles nearest 0.2,
// 0.4, 0.6 and 0.8 (not the floats), and a t equal to one belongs to the piece
// above it. Each test is `t >= threshold`, so a NaN t fails them all and lands
// in the lowest piece.
//
// Each piece's formula is evaluated as written, and the piece t lies in is
// chosen by masks rather than branches (select_bits.h), so the result bits are
// those of the piecewise definition.
#pragma once

#include "host/host_records.h"
#include "shader/select_bits.h"

// Red at 0, yellow at 0.2, green at 0.4, cyan at 0.6, blue at 0.8, magenta at 1.
// The zero weight of each piece is +0; the fourth value is 0.
//
//   piece          red     green   blue
//   t < 0.4        1 - s   s       0
//   0.4 <= t < 0.8 0       2 - s   s - 1
//   t >= 0.8       s - 2   0       3 - s
inline Color spectrum_weights(double t) {
    const __m128d t_ = lane(t);
    const __m128d s = _mm_mul_sd(lane(2.5), t_);
    const __m128d from_green = at_least(t_, 0.4);
    const __m128d from_blue = at_least(t_, 0.8);
    const __m128d green_to_blue = _mm_andnot_pd(from_blue, from_green);

    const __m128d red = choose(from_blue, _mm_sub_sd(s, lane(2.0)),
                               _mm_andnot_pd(from_green, _mm_sub_sd(lane(1.0), s)));
    const __m128d green = choose(from_green, keep(green_to_blue, _mm_sub_sd(lane(2.0), s)), s);
    const __m128d blue =
        choose(from_blue, _mm_sub_sd(lane(3.0), s), keep(green_to_blue, _mm_sub_sd(s, lane(1.0))));
    return {static_cast<float>(value_of(red)), static_cast<float>(value_of(green)),
            static_cast<float>(value_of(blue)), 0.0f};
}

// 1 at 0, 0.4 and 0.8; 1 + boost at the peak of each boost's range; 0 from 1.0
// upwards, so such a photon goes on with no energy. Not clamped.
//
//   piece          factor
//   t < 0.2        (t x yellow) x 5 + 1
//   0.2 <= t < 0.4 (2 - 5t) x yellow + 1
//   0.4 <= t < 0.6 (5t - 2) x cyan + 1
//   0.6 <= t < 0.8 (4 - 5t) x cyan + 1
//   0.8 <= t < 1.0 (5t - 4) x magenta + 1
//   t >= 1.0       0
inline float spectrum_boost(double t, float boost_yellow, float boost_cyan, float boost_magenta) {
    const __m128d t_ = lane(t);
    const __m128d yellow = lane(static_cast<double>(boost_yellow));
    const __m128d cyan = lane(static_cast<double>(boost_cyan));
    const __m128d magenta = lane(static_cast<double>(boost_magenta));
    const __m128d one = lane(1.0);
    const __m128d five_t = _mm_mul_sd(lane(5.0), t_);

    const __m128d below_yellow = _mm_add_sd(_mm_mul_sd(_mm_mul_sd(t_, yellow), lane(5.0)), one);
    const __m128d yellow_to_green =
        _mm_add_sd(_mm_mul_sd(_mm_sub_sd(lane(2.0), five_t), yellow), one);
    const __m128d green_to_cyan = _mm_add_sd(_mm_mul_sd(_mm_sub_sd(five_t, lane(2.0)), cyan), one);
    const __m128d cyan_to_blue = _mm_add_sd(_mm_mul_sd(_mm_sub_sd(lane(4.0), five_t), cyan), one);
    const __m128d blue_to_magenta =
        _mm_add_sd(_mm_mul_sd(_mm_sub_sd(five_t, lane(4.0)), magenta), one);

    __m128d factor = below_yellow;
    factor = choose(at_least(t_, 0.2), yellow_to_green, factor);
    factor = choose(at_least(t_, 0.4), green_to_cyan, factor);
    factor = choose(at_least(t_, 0.6), cyan_to_blue, factor);
    factor = choose(at_least(t_, 0.8), blue_to_magenta, factor);
    factor = _mm_andnot_pd(at_least(t_, 1.0), factor);
    return static_cast<float>(value_of(factor));
}
