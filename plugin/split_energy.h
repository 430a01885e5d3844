// SPDX-License-Identifier: Apache-2.0
// The energy a split photon goes on with.
#pragma once

#include <emmintrin.h>
#include "irisfan/host_records.h"

// For each channel weight x incoming x factor, in double, rounded once. Red and
// green go side by side in one register, which rounds each lane as its own.
inline Color split_energy(const Color& weights, const Color& incoming, float factor) {
    const __m128 none = _mm_setzero_ps();
    const __m128d weights_rg =
        _mm_cvtps_pd(_mm_loadl_pi(none, reinterpret_cast<const __m64*>(&weights.r)));
    const __m128d incoming_rg =
        _mm_cvtps_pd(_mm_loadl_pi(none, reinterpret_cast<const __m64*>(&incoming.r)));
    const double f = static_cast<double>(factor);
    const __m128 rg = _mm_cvtpd_ps(_mm_mul_pd(_mm_mul_pd(weights_rg, incoming_rg), _mm_set1_pd(f)));
    Color outgoing;
    _mm_storel_pi(reinterpret_cast<__m64*>(&outgoing.r), rg);
    outgoing.b =
        static_cast<float>(static_cast<double>(weights.b) * static_cast<double>(incoming.b) * f);
    outgoing.a = 0.0f;
    return outgoing;
}
