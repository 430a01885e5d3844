// SPDX-License-Identifier: Apache-2.0
// A lightweight host for many photons: instead of recording every call it
// sums the energy the shader sends on. Its draws are stratified over [0, 1):
// the i-th of n falls at a random point of [i/n, (i+1)/n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "standin/host_services.h"

struct EnergyTally {
    double r = 0.0, g = 0.0, b = 0.0;  // summed outgoing energy
    float lowest = 0.0f;               // the lowest outgoing channel seen
    size_t sent = 0;                   // mi_photon_transmission_specular calls
    size_t draws = 0;                  // mi_random calls
};

// Install it as the thread's host (ScopedThreadHost) for the run.
struct EnergyHost final : HostServices {
    // A run of `photons` stratified draws, with a fixed seed so that every
    // run is the same.
    EnergyHost(size_t photons, uint32_t seed);

    EnergyTally tally;
    size_t strata;
    std::mt19937 jitter;

    double random() override;
    const void* phen_eval(const RenderState* state, const void* parameter) override;
    HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                               float ior_out) override;
    HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                             const Vector* direction) override;
};
