// SPDX-License-Identifier: Apache-2.0
#include "caustics/photon_passes.h"

#include <chrono>

#include "standin/photon_stream.h"

namespace {

// Each pass traces its own batch of photons, adds the counts to the running totals, builds a
// photon map and gathers it at the view's points. One caustic estimate is started before the loop
// and handed to every gather, so the passes run in order. The photons and their map last for one
// pass, so two batches are never held together.
constexpr double kRadiusShare = 0.0015;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The pass is mixed before the XOR because a plain one would let runs share streams: seed 2 with
// pass 3 and seed 3 with pass 2 both give 1.
uint64_t pass_seed(uint64_t seed, int pass) {
    return pass == 0 ? seed : mix64(seed ^ mix64(static_cast<uint64_t>(pass)));
}

double default_gather_radius(const RenderContext& context) {
    return context.size * kRadiusShare;
}

PassesResult run_photon_passes(const RenderContext& context, const CameraView& view,
                               const PassesRequest& request) {
    PassesResult result{start_caustic_estimate(view, request.radius), 0, 0, {}, 0.0, 0.0, {}};
    for (int pass = 0; pass < request.passes; ++pass) {
        auto start = std::chrono::steady_clock::now();
        PhotonPassSettings settings;
        settings.seed = pass_seed(request.seed, pass);
        settings.photons = request.photons;
        settings.threads = request.threads;
        settings.spectral = request.spectral;
        // Wrapped only when set, since calling an empty std::function throws.
        if (request.progress) {
            settings.progress = [&request, pass](uint64_t done) {
                request.progress("photons", pass + 1, done, request.photons);
            };
        }
        PhotonPassResult photons = run_photon_pass(context, settings);
        result.emitted += photons.emitted;
        result.stored += photons.photons.size();
        for (int k = 0; k < kPhotonOutcomeCount; ++k) {
            result.outcomes[k] += photons.outcomes[k];
        }
        if (request.hues) {
            add_hue_photons(photons.photons, &result.hues);
        }
        // The move gives the photon vector away, so the stored count and the hue sums must be
        // taken before it.
        const PhotonMap map = build_photon_map(std::move(photons.photons));
        // Includes the hue sums when they are asked for.
        result.photon_seconds += seconds_since(start);

        start = std::chrono::steady_clock::now();
        ItemProgress gathered;
        if (request.progress) {
            gathered = [&request, pass](uint64_t done, uint64_t total) {
                request.progress("gathering", pass + 1, done, total);
            };
        }
        gather_pass(view, map, request.threads, &result.caustic, gathered);
        result.gather_seconds += seconds_since(start);
    }
    return result;
}
