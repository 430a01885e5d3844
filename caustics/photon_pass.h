// SPDX-License-Identifier: Apache-2.0
// The photon pass: the lights' photons sent at the glass, traced through it
// by the loaded library (or, for the spectral reference, by the host with the
// glass's own index at each photon's wavelength), and the caustic photons
// stored where they meet a diffuse receiver.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "caustics/render_context.h"
#include "caustics/stored_photon.h"
#include "standin/photon_outcome.h"

struct PhotonPassSettings {
    uint64_t seed = 1;
    uint64_t photons = 1000000;  // emitted, over all the lights
    unsigned threads = 1;
    // Photons of real wavelengths, refracted by the host, no library call.
    bool spectral = false;
    // Called on the calling thread, now and then and once at the end, with
    // the photons traced so far.
    std::function<void(uint64_t done)> progress;
};

struct PhotonPassResult {
    // The caustic photons, in photon order: the same bytes for the same seed
    // on any number of threads. Each photon's power is its share of the
    // light's, so that the sum of the powers landed on an area, over the
    // area, estimates the caustic irradiance there (lux for a light in
    // candela or lux). Its normal is the receiver's geometric normal on the
    // side the photon came from; its incoming direction is the way it
    // travelled when it arrived.
    std::vector<StoredPhoton> photons;
    uint64_t emitted = 0;  // photons sent from the lights; 0 when the scene has no glass
    // Photons by how they ended, indexed by PhotonOutcome (`other`: sent on
    // along no direction); they add up to `emitted`. `landed` counts the
    // stored ones.
    uint64_t outcomes[kPhotonOutcomeCount] = {};
};

// Runs the pass. The library's pass calls the context's library; the
// spectral pass does not.
PhotonPassResult run_photon_pass(const RenderContext& context, const PhotonPassSettings& settings);

// The most memory a pass of `photons` photons and the map built over them
// hold at once, in bytes, with every photon stored: while the pass traces,
// room for all of them in photon order and the chunks not yet joined to it,
// at most a fixed number of them (a chunk's vector, doubling as it grows,
// never holds room for more than the chunk's photons, a power of two); then
// the map.
uint64_t photon_pass_peak_bytes(uint64_t photons);
// Its largest single block: all the photons in photon order.
uint64_t photon_pass_largest_block(uint64_t photons);
