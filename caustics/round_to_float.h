// SPDX-License-Identifier: Apache-2.0
// Doubles rounded to a float on a chosen side: boxes and distances as floats
// that still hold what the doubles did.
#pragma once

#include <cstdint>
#include <cstring>

// The float next to a finite f, above it or below, from its bits.
inline float next_float(float f, bool above) {
    if (f == 0.0f) {
        return above ? 0x1p-149f : -0x1p-149f;
    }
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    bits = (f > 0.0f) == above ? bits + 1 : bits - 1;
    std::memcpy(&f, &bits, sizeof bits);
    return f;
}

// The greatest float not above x, and the least not below it.
inline float round_down(double x) {
    const float f = static_cast<float>(x);
    return static_cast<double>(f) > x ? next_float(f, false) : f;
}
inline float round_up(double x) {
    const float f = static_cast<float>(x);
    return static_cast<double>(f) < x ? next_float(f, true) : f;
}
