// SPDX-License-Identifier: Apache-2.0
#include "prism/run_totals.h"

#include <cmath>
#include <cstring>

// Reduces traced photons to sums: each trace is folded into one RunTotals by add_photon, and
// merge_totals adds one such table to another. Every photon counts towards the energy sent in and
// its outcome, but only those that came through the glass reach the bands and the energy sent out.
// No averages are taken here, so tables can be added field by field.
double deviation_of(const SceneGeometry& scene, Vec2 exit_direction) {
    return std::atan2(cross(exit_direction, scene.beam_direction),
                      dot(exit_direction, scene.beam_direction));
}

int band_of(double t) {
    // Clamped in double, where a NaN (a photon that took no draw) goes to 0.
    const double band = std::floor(t * kBandCount);
    // For example, t = 0.37 gives 3, while 1.0 would give 10 and is held at 9.
    return band >= kBandCount - 1 ? kBandCount - 1 : band > 0.0 ? static_cast<int>(band) : 0;
}

namespace {

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void add_photon(RunTotals* totals, const SceneSetup& setup, const ScenePhotonTrace& trace) {
    // Counted before the early return, so lost photons still weigh in the input; trace_photon
    // starts each with 1 per channel.
    for (double& e : totals->energy_in) {
        e += 1.0;
    }
    const PhotonOutcome outcome = trace.outcome;
    ++totals->outcomes[static_cast<int>(outcome)];
    if (!came_through(outcome)) {
        return;
    }

    const RefractionSeen& entry = trace.refractions[0];
    // came_through implies at least two refractions, so this index is never -1.
    const RefractionSeen& exit = trace.refractions[trace.refraction_count - 1];
    BandTotals& band = totals->bands[band_of(trace.t)];
    ++band.photons;
    band.deviation += deviation_of(setup.geometry, trace.exit_direction);
    band.entry_index += static_cast<double>(entry.ior_out);
    band.exit_index += static_cast<double>(exit.ior_in);
    // If red and magenta shared one index, the match would prove nothing, hence the last test.
    if (trace.t >= 0.8 && same_bits(exit.ior_in, setup.params.ior_red) &&
        !same_bits(setup.params.ior_red, setup.params.ior_magenta)) {
        ++totals->red_blue_tie;
    }

    const float out[3] = {trace.exit_energy.r, trace.exit_energy.g, trace.exit_energy.b};
    for (int c = 0; c < 3; ++c) {
        const double e = static_cast<double>(out[c]);
        totals->energy_out[c] += e;
        totals->energy_out_squares[c] += e * e;
    }
}

// Floating-point sums depend on the order of merging; the integer counts do not.
void merge_totals(RunTotals* into, const RunTotals& from) {
    for (int b = 0; b < kBandCount; ++b) {
        into->bands[b].photons += from.bands[b].photons;
        into->bands[b].deviation += from.bands[b].deviation;
        into->bands[b].entry_index += from.bands[b].entry_index;
        into->bands[b].exit_index += from.bands[b].exit_index;
    }
    for (int k = 0; k < kPhotonOutcomeCount; ++k) {
        into->outcomes[k] += from.outcomes[k];
    }
    into->red_blue_tie += from.red_blue_tie;
    for (int c = 0; c < 3; ++c) {
        into->energy_in[c] += from.energy_in[c];
        into->energy_out[c] += from.energy_out[c];
        into->energy_out_squares[c] += from.energy_out_squares[c];
    }
}
