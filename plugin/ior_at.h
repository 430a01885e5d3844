// SPDX-License-Identifier: Apache-2.0
// The index of refraction at a spectrum position.
#pragma once

#include "plugin/always_inline.h"

// Linear from ior_red at t = 0 to ior_magenta at t = 1: the difference first,
// then the product with t, then the sum, all in double, rounded once. The white
// branch passes its double t, the coloured branch its float t (exact in double).
IRISFAN_ALWAYS_INLINE float ior_at(float ior_red, float ior_magenta, double t) {
    const double red = static_cast<double>(ior_red);
    return static_cast<float>((static_cast<double>(ior_magenta) - red) * t + red);
}
