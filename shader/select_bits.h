// Choosing between doubles without a branch. A random spectrum position picks
// a piece of the ramp that no branch predictor can guess, so every piece is
// computed and a comparison mask keeps the one that applies.
#pragma once

#include <emmintrin.h>

// An SSE2 register holding `value` in its low lane; only that lane is used.
inline __m128d lane(double value) {
    return _mm_set_sd(value);
}

// All ones when t >= threshold, else all zeros; a NaN t gives zeros, exactly
// as `t >= threshold` is false for NaN.
inline __m128d at_least(__m128d t, double threshold) {
    return _mm_cmple_sd(lane(threshold), t);
}

// The bits of `if_set` where the mask is set, else the bits of `if_clear`:
// every bit of the chosen value is kept, signs of zero and NaNs included.
inline __m128d choose(__m128d mask, __m128d if_set, __m128d if_clear) {
    return _mm_or_pd(_mm_and_pd(mask, if_set), _mm_andnot_pd(mask, if_clear));
}

// `value` where the mask is set, else +0.
inline __m128d keep(__m128d mask, __m128d value) {
    return _mm_and_pd(mask, value);
}

inline double value_of(__m128d lanes) {
    return _mm_cvtsd_f64(lanes);
}
