// SPDX-License-Identifier: Apache-2.0
#include "prism/beam_comparison.h"

#include <cmath>

#include "glass/angle.h"
#include "prism/reference_beam.h"

namespace {

// The screen interleaves three channels per bin, so k % 3 picks the channel: entries 0, 3 and 6
// all add to mean[0]. The divisor is the photons sent, not those that landed, so misses lower the
// mean; it must not be zero.
void mean_landed(const std::vector<double>& screen, uint64_t photons, double mean[3]) {
    mean[0] = mean[1] = mean[2] = 0.0;
    for (size_t k = 0; k < screen.size(); ++k) {
        mean[k % 3] += screen[k];
    }
    for (int c = 0; c < 3; ++c) {
        mean[c] /= static_cast<double>(photons);
    }
}

}  // namespace

// Needs a run that carries a reference beam, since run.reference is dereferenced unchecked. Both
// beams' screen means are divided by the same photons, so that count has to hold for each.
BeamComparison compare_beams(const RunResult& run, const SceneGeometry& scene,
                             const Dispersion& glass, uint64_t photons) {
    BeamComparison comparison{};
    for (int h = 0; h < kRampHueCount; ++h) {
        HueComparison& hue = comparison.hues[h];
        hue.name = kRampHues[h].name;
        hue.t = kRampHues[h].t;
        hue.photons = run.hues.photons[h];
        const double count = static_cast<double>(hue.photons);
        const double landed = static_cast<double>(run.hues.landed[h]);
        hue.irisfan_deg = hue.photons > 0 ? degrees(run.hues.deviation[h] / count) : NAN;
        // Divided by the landed count, not the band's photons, because screen_along is summed only
        // for photons that reached the screen.
        hue.irisfan_along = run.hues.landed[h] > 0 ? run.hues.screen_along[h] / landed : NAN;
        hue.has_wavelength = ramp_wavelength(kRampHues[h], &hue.wavelength_nm);
        hue.wavelength_nm = hue.has_wavelength ? hue.wavelength_nm : NAN;
        hue.reference_deg = NAN;
        hue.reference_along = NAN;
        hue.error_arcmin = NAN;
        if (hue.has_wavelength) {
            // Light of one wavelength leaves at one angle from anywhere across
            // the beam: one photon through its middle says where.
            const ReferenceTrace trace =
                trace_reference_photon(scene, glass, hue.wavelength_nm, 0.5);
            if (came_through(trace.outcome)) {
                hue.reference_deg = degrees(deviation_of(scene, trace.exit_direction));
                // Light can come through the prism and still miss the screen; its angle then
                // stands while its place stays NaN.
                hue.reference_along = trace.landed ? trace.screen_along : NAN;
                // Degrees to arcminutes: 0.05 degrees too far gives 3. An empty band's NaN carries
                // through.
                hue.error_arcmin = (hue.irisfan_deg - hue.reference_deg) * 60.0;
            }
        }
    }
    mean_landed(run.white.screen, photons, comparison.white_mean);
    mean_landed(run.reference->beam.screen, photons, comparison.reference_mean);
    comparison.white_width_deg =
        degrees(middle_spread(run.angle_bins, run.white.luminance, kFanWidthShare));
    comparison.reference_width_deg =
        degrees(middle_spread(run.angle_bins, run.reference->beam.luminance, kFanWidthShare));
    return comparison;
}
