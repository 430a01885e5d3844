// SPDX-License-Identifier: Apache-2.0
// The photon passes of a render: each pass a new batch of photons from
// streams of its own, traced, stored in a photon map and gathered at the
// camera's points over a radius that shrinks from pass to pass.
#pragma once

#include <cstdint>
#include <functional>

#include "caustics/caustic_gather.h"
#include "caustics/hue_landing.h"
#include "caustics/photon_pass.h"

// A render's passes, over its context.
struct PassesRequest {
    uint64_t photons;  // each pass's
    int passes;
    uint64_t seed;
    unsigned threads;
    bool spectral;  // photons of real wavelengths, refracted by the host
    double radius;  // the largest of the first pass's gather
    // Called on the calling thread: the phase ("photons" or "gathering"),
    // its pass (from 1), and how far it is.
    std::function<void(const char* phase, int pass, uint64_t done, uint64_t total)> progress;
    // Whether to sum the stored photons by hue (the result's `hues`): on one
    // thread after each pass, it took longer than a pass on 8 threads.
    bool hues = false;
};

struct PassesResult {
    CausticEstimate caustic;  // at the camera's points, over every pass
    uint64_t emitted;
    uint64_t stored;
    uint64_t outcomes[kPhotonOutcomeCount];  // over all the passes, indexed by PhotonOutcome
    double photon_seconds;                   // tracing the photons and building their maps
    double gather_seconds;
    HuePhotons hues;  // every pass's stored photons, by hue, if asked for
};

// The seed of a pass's photon streams: the run's own for the first, so that
// one pass is a plain photon pass of that seed, and for each later one a
// seed mixed from it and the pass.
uint64_t pass_seed(uint64_t seed, int pass);

// The largest radius of the first pass's gather: 0.15 % of the scene's size.
// Beyond a caustic's edge its light spreads no further, and a wider gather
// blurs a small caustic seen from near.
double default_gather_radius(const RenderContext& context);

// Runs the passes, gathering at the view's points.
PassesResult run_photon_passes(const RenderContext& context, const CameraView& view,
                               const PassesRequest& request);
