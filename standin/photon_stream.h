// SPDX-License-Identifier: Apache-2.0
// Each photon's own random numbers, for every host: a counter-based stream.
// Photon i's stream depends only on the seed and i, so the same seed gives
// the same photons on any number of threads.
#pragma once

#include <cstdint>

// A 64-bit mixing finaliser: a bijection that scatters nearby inputs.
inline uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The start of photon `index`'s stream.
inline uint64_t photon_stream(uint64_t seed, uint64_t index) {
    return mix64(mix64(seed) ^ (index * 0xD1B54A32D192ED03ull));
}

// x as a double, for x below 2^53, where that is exact: from its two 32-bit
// halves by SSE2's own conversions, the same bits as the cast, which on a
// 32-bit x86 goes through the x87 unit and memory.
inline double exact_double(uint64_t x) {
    return static_cast<double>(static_cast<int32_t>(x >> 32)) * 0x1p32 +
           static_cast<double>(static_cast<uint32_t>(x));
}

// How far a stream's state moves at each draw.
constexpr uint64_t kDrawStep = 0x9E3779B97F4A7C15ull;

// The next double of a stream, in [0, 1): 53 random bits.
inline double next_draw(uint64_t* state) {
    *state += kDrawStep;
    return exact_double(mix64(*state) >> 11) * 0x1p-53;
}

// Steps past a draw whose value decides nothing: the draws after it are
// those they would be had it been made.
inline void skip_draw(uint64_t* state) {
    *state += kDrawStep;
}

// Stratum `index` of `count`, at `u` in [0, 1) across it: (index + u) / count.
// The sum can round up to count itself; the draw stays below 1.
inline double stratified_draw(uint64_t index, double u, uint64_t count) {
    const double draw = (static_cast<double>(index) + u) / static_cast<double>(count);
    return draw >= 1.0 ? 0x1.fffffffffffffp-1 : draw;
}
