// SPDX-License-Identifier: Apache-2.0
#include "tests/support/hostile_classes.h"

#include <cmath>
#include <limits>

#include "tests/support/float_bits.h"

// Builds the fixed lists of edge-case values that tests feed in as host data. Floats come from bit
// patterns, draws from numeric limits and stepped neighbours, and ray types from a literal list.
// Each call returns a fresh vector, and the functions share no state.
std::vector<float> float_classes() {
    constexpr uint32_t kFloatClassBits[] = {
        0x00000000u,  // zero
        0x00000001u,  // smallest subnormal
        0x00400000u,  // a subnormal
        0x00800000u,  // smallest normal
        0x3F800000u,  // 1
        0x7F7FFFFFu,  // largest finite
        0x7F800000u,  // infinity
        0x7FC00000u,  // quiet NaN
        0x7FC5A5A5u,  // quiet NaN with a payload
        0x7F80A5A5u,  // signalling NaN with a payload
    };
    std::vector<float> classes;
    for (uint32_t b : kFloatClassBits) {
        classes.push_back(from_bits(b));
        // Toggling bit 31 changes only the sign: 0x3F800000 (1) becomes 0xBF800000 (-1), and zero
        // becomes negative zero.
        classes.push_back(from_bits(b ^ 0x80000000u));
    }
    return classes;
}

std::vector<double> draw_classes() {
    using limits = std::numeric_limits<double>;
    std::vector<double> draws = {-limits::infinity(),   -limits::max(), -1.0, -limits::min(),
                                 -limits::denorm_min(), -0.0,           0.0,  limits::denorm_min(),
                                 limits::min()};
    for (double threshold : {0.2, 0.4, 0.6, 0.8, 1.0}) {
        // One representable step either side of a threshold separates a strict comparison from an
        // inclusive one, which coarser values could not do.
        draws.push_back(std::nextafter(threshold, -limits::infinity()));
        draws.push_back(threshold);
        draws.push_back(std::nextafter(threshold, limits::infinity()));
    }
    for (double d :
         {2.0, limits::max(), limits::infinity(), limits::quiet_NaN(), -limits::quiet_NaN(),
          double_from_bits(0x7FF8000000012345u), double_from_bits(0x7FF0000000012345u)}) {
        draws.push_back(d);
    }
    return draws;
}

std::vector<int32_t> ray_type_classes() {
    using limits = std::numeric_limits<int32_t>;
    // 12 and 16 sit just outside the range 13 to 15.
    return {limits::min(),     limits::min() + 1, -1, 0, 12, 13, 14, 15, 16,
            limits::max() - 1, limits::max()};
}
