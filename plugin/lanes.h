// SPDX-License-Identifier: Apache-2.0
// Two doubles side by side in an SSE2 register, and the bitwise choice between
// values by comparison masks. A random spectrum position picks a piece of the
// ramp that no branch predictor can guess, so every piece is computed and a
// mask keeps the one that applies: the chosen value keeps every bit, signs of
// zero and NaNs included, and a value masked away leaves +0.
#pragma once

#include <emmintrin.h>

using Lanes = __m128d;

// (low, high).
inline Lanes lanes(double low, double high) {
    return _mm_set_pd(high, low);
}
inline Lanes both(double value) {
    return _mm_set1_pd(value);
}
// All ones in the low lane, zeros in the high one.
inline Lanes all_low() {
    return _mm_castsi128_pd(_mm_set_epi32(0, 0, -1, -1));
}
inline Lanes high_in_both(Lanes x) {
    return _mm_unpackhi_pd(x, x);
}
inline double low_of(Lanes x) {
    return _mm_cvtsd_f64(x);
}

// All ones in each lane where t >= the lane's threshold, else zeros. A NaN t
// reaches no threshold, since `threshold <= t` is false for it, as `t >=
// threshold` is; and no t reaches a NaN threshold, which makes a lane that
// never holds.
inline Lanes reached(Lanes thresholds, Lanes t) {
    return _mm_cmple_pd(thresholds, t);
}
// x where the mask is set, else +0; and the other way round.
inline Lanes where(Lanes mask, Lanes x) {
    return _mm_and_pd(mask, x);
}
inline Lanes where_not(Lanes mask, Lanes x) {
    return _mm_andnot_pd(mask, x);
}
// Lane by lane: at most one of the two is not +0 where this is used.
inline Lanes either(Lanes x, Lanes y) {
    return _mm_or_pd(x, y);
}
