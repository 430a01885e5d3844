// SPDX-License-Identifier: Apache-2.0
// 2^n from its bits: a call to ldexp costs more than a stored photon's whole
// encoding, and the photon path calls no C library function.
#pragma once

#include <cstdint>
#include <cstring>

// 2^n for a whole n from -1022 to 1023.
inline double power_of_two(int n) {
    const uint64_t bits = static_cast<uint64_t>(n + 1023) << 52;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}
