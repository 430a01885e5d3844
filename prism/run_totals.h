// SPDX-License-Identifier: Apache-2.0
// The table's numbers, summed over photons. Sums are kept per chunk of
// photons and merged in chunk order, so the totals do not depend on how the
// chunks were shared among threads.
#pragma once

#include <cstdint>

#include "prism/scene_host.h"

constexpr int kBandCount = 10;

// The photons that came through the glass (came_through) whose first draw
// fell in one band of spectrum position.
struct BandTotals {
    uint64_t photons;
    double deviation;    // sum, radians, towards the base positive
    double entry_index;  // sum of the indices asked for at the entry face
    double exit_index;   // sum of the indices asked for at the exit face
};

struct RunTotals {
    BandTotals bands[kBandCount];
    uint64_t outcomes[kPhotonOutcomeCount];  // photons, by outcome; they add up to all
    uint64_t red_blue_tie;                   // first draw >= 0.8, re-estimated as red at the exit
    double energy_in[3];
    double energy_out[3];  // carried out of the glass by the photons of the bands
    double energy_out_squares[3];
};

// The angle from the beam to the photon's exit direction, positive when it is
// turned towards the prism's base (clockwise), in radians.
double deviation_of(const SceneGeometry& scene, Vec2 exit_direction);

// The band of a spectrum position in [0, 1).
int band_of(double t);

inline uint64_t outcome_count(const RunTotals& totals, PhotonOutcome outcome) {
    return totals.outcomes[static_cast<int>(outcome)];
}

void add_photon(RunTotals* totals, const SceneSetup& setup, const ScenePhotonTrace& trace);
void merge_totals(RunTotals* into, const RunTotals& from);
