// SPDX-License-Identifier: Apache-2.0
#include "tests/glass/energy_host.h"

#include <cmath>
#include <random>

#include "irisfan/abi.h"
#include "irisfan/host_records.h"

namespace {

struct EnergyHost {
    size_t strata = 1;
    std::mt19937 jitter;
    EnergyTally tally;
};

EnergyHost& host() {
    static EnergyHost state;
    return state;
}

// A double uniform on [0, 1) from 53 random bits.
double uniform(std::mt19937& engine) {
    const uint64_t high = engine() >> 5;
    const uint64_t low = engine() >> 6;
    return static_cast<double>((high << 26) | low) * 0x1p-53;
}

}  // namespace

void start_energy_host(size_t photons, uint32_t seed) {
    host().strata = photons;
    host().jitter.seed(seed);
    host().tally = EnergyTally{};
}

const EnergyTally& energy_tally() {
    return host().tally;
}

IRISFAN_EXPORT double IRISFAN_CALL mi_random() {
    EnergyHost& state = host();
    const double stratum = static_cast<double>(state.tally.draws++ % state.strata);
    const double t = (stratum + uniform(state.jitter)) / static_cast<double>(state.strata);
    // i + u can round up to i + 1; keep the draw inside [0, 1).
    return t < 1.0 ? t : std::nextafter(1.0, 0.0);
}

// No parameter is connected in these runs, so the shader never asks.
IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState*, const void*) {
    return nullptr;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction, const RenderState*,
                                                          float, float) {
    *direction = {0.0f, 0.0f, 1.0f};
    return 1;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color* energy,
                                                                        const RenderState*,
                                                                        const Vector*) {
    EnergyTally& tally = host().tally;
    tally.r += static_cast<double>(energy->r);
    tally.g += static_cast<double>(energy->g);
    tally.b += static_cast<double>(energy->b);
    const float lowest = std::fmin(energy->r, std::fmin(energy->g, energy->b));
    tally.lowest = tally.sent == 0 ? lowest : std::fmin(tally.lowest, lowest);
    ++tally.sent;
    return 1;
}
