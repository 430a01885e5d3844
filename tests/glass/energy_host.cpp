// SPDX-License-Identifier: Apache-2.0
#include "tests/glass/energy_host.h"

#include <cmath>

namespace {

// A double uniform on [0, 1) from 53 random bits.
double uniform(std::mt19937& engine) {
    const uint64_t high = engine() >> 5;
    const uint64_t low = engine() >> 6;
    return static_cast<double>((high << 26) | low) * 0x1p-53;
}

}  // namespace

EnergyHost::EnergyHost(size_t photons, uint32_t seed) : strata(photons), jitter(seed) {}

double EnergyHost::random() {
    const double stratum = static_cast<double>(tally.draws++ % strata);
    const double t = (stratum + uniform(jitter)) / static_cast<double>(strata);
    // i + u can round up to i + 1; keep the draw inside [0, 1).
    return t < 1.0 ? t : std::nextafter(1.0, 0.0);
}

// No parameter is connected in these runs, so the shader never asks.
const void* EnergyHost::phen_eval(const RenderState*, const void*) {
    return nullptr;
}

HostBoolean EnergyHost::refraction_dir(Vector* direction, const RenderState*, float, float) {
    *direction = {0.0f, 0.0f, 1.0f};
    return 1;
}

HostBoolean EnergyHost::photon_transmission_specular(const Color* energy, const RenderState*,
                                                     const Vector*) {
    tally.r += static_cast<double>(energy->r);
    tally.g += static_cast<double>(energy->g);
    tally.b += static_cast<double>(energy->b);
    const float lowest = std::fmin(energy->r, std::fmin(energy->g, energy->b));
    tally.lowest = tally.sent == 0 ? lowest : std::fmin(tally.lowest, lowest);
    ++tally.sent;
    return 1;
}
