// SPDX-License-Identifier: Apache-2.0
// The photon pass: the lights' photons sent at the glass, traced through it
// by the loaded library (or, for the spectral reference, by the host with the
// glass's own index at each photon's wavelength), and the caustic photons
// stored where they meet a diffuse receiver.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "caustics/bvh.h"
#include "caustics/scene.h"
#include "caustics/stored_photon.h"
#include "glass/dispersion.h"
#include "irisfan/params.h"
#include "standin/photon_outcome.h"
#include "standin/shader_library.h"

// A photon caught by total internal reflection could bounce inside for ever.
constexpr int kDefaultMaxGlassHits = 16;

struct PhotonPassSettings {
    uint64_t seed = 1;
    uint64_t photons = 1000000;  // emitted, over all the lights
    unsigned threads = 1;
    // One entry per material of the scene, indexed as Scene::materials; only
    // the glass materials' are read. `params` for the library's pass,
    // `dispersions` for the spectral one.
    std::vector<irisfan_params> params;
    std::vector<Dispersion> dispersions;
    // Photons of real wavelengths, refracted by the host, no library call.
    bool spectral = false;
    int max_glass_hits = kDefaultMaxGlassHits;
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

// Runs the pass. For the library's pass, `library` is loaded and its host
// functions bound to the program's (set_module_handle(standin_self_module()));
// the spectral pass does not call it. `bvh` is built over scene.triangles.
PhotonPassResult run_photon_pass(const ShaderLibrary& library, const Scene& scene, const Bvh& bvh,
                                 const PhotonPassSettings& settings);
