// The colour ramp and the energy factor of the spectral split of a white
// photon, as pure functions of the spectrum position t.
//
// Every intermediate is a double; a value is rounded to float once, where it
// becomes a weight or the factor. The thresholds are the doubles nearest 0.2,
// 0.4, 0.6 and 0.8 (not the floats), and a t equal to one belongs to the piece
// above it. Each test is `t >= threshold`, so a NaN t fails them all and lands
// in the lowest piece.
//
// A random t picks a piece that no branch predictor can guess, so the piece is
// found by comparisons turned into bits, and its formula is taken from a table
// indexed by them (spectrum_pieces.h). Every formula keeps its own operations
// in its own order; the table only chooses their operands.
#pragma once

#include "host/host_records.h"
#include "shader/spectrum_pieces.h"

// Red at 0, yellow at 0.2, green at 0.4, cyan at 0.6, blue at 0.8, magenta at 1.
// The zero weight of each piece is +0; the fourth value is 0.
//
//   piece           red     green   blue
//   t < 0.4         1 - s   s       0
//   0.4 <= t < 0.8  0       2 - s   s - 1
//   t >= 0.8        s - 2   0       3 - s
inline Color spectrum_weights(double t) {
    const RampPiece& piece = kRampPieces[spectrum_piece(t)];
    const __m128d s = _mm_set1_pd(2.5 * t);
    const __m128d red_green = piece.red_green.weights(s);
    const __m128d blue = piece.blue.weights(s);
    const __m128 red_green_float = _mm_cvtpd_ps(red_green);
    return {_mm_cvtss_f32(red_green_float),
            _mm_cvtss_f32(_mm_shuffle_ps(red_green_float, red_green_float, 1)),
            static_cast<float>(_mm_cvtsd_f64(blue)), 0.0f};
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
    const BoostPiece& piece = kBoostPieces[spectrum_piece(t)];
    const float boosts[] = {boost_yellow, boost_cyan, boost_magenta};
    const double boost = static_cast<double>(boosts[piece.boost]);
    const double factor = piece.difference(t * piece.t_scale) * boost * piece.scale + 1.0;
    return static_cast<float>(t >= 1.0 ? 0.0 : factor);
}
