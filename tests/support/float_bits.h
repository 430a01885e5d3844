// SPDX-License-Identifier: Apache-2.0
// Floats and doubles as their bit patterns, for results that are specified
// bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bits(float value) {
    uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

inline uint64_t bits(double value) {
    uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

inline float from_bits(uint32_t b) {
    float value;
    std::memcpy(&value, &b, sizeof value);
    return value;
}

inline double double_from_bits(uint64_t b) {
    double value;
    std::memcpy(&value, &b, sizeof value);
    return value;
}
