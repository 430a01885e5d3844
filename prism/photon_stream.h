// SPDX-License-Identifier: Apache-2.0
// The prism scene's draws of each photon, from the photon's own stream.
#pragma once

#include <cstdint>

#include "standin/photon_stream.h"

enum class Sampling { stratified, random };

struct PhotonDraws {
    double across;   // the host's own: where the photon starts across the beam, 0 to 1
    double first;    // the shader's first draw, its spectrum position
    uint64_t state;  // the rest of the stream, for any further draw
};

// Photon `index` of `count`. Stratified, the first draw is (index + u) / count
// with u from the photon's own stream, so the spectrum fills in evenly.
inline PhotonDraws photon_draws(uint64_t seed, uint64_t index, uint64_t count, Sampling sampling) {
    PhotonDraws draws{};
    draws.state = photon_stream(seed, index);
    draws.across = next_draw(&draws.state);
    const double u = next_draw(&draws.state);
    draws.first = sampling == Sampling::stratified ? stratified_draw(index, u, count) : u;
    return draws;
}
